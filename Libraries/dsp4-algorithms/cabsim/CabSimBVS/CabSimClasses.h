/*
 * Generates one processor class per cabinet from a single macro list, and a store that owns two
 * objects of each. The list is expanded for the classes, the store's vectors and the typed
 * accessors, and again in the store's constructor, so all of these follow the same rows in the
 * same order. Code that picks a cabinet at run time goes through slot and its base-class pointers;
 * code that knows the class uses objectsOf. Both routes reach the same objects, so state changed
 * through one is seen through the other.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "cabsim/CabSimBVS/CabSimBVSBase.h"
#include "common/CabinetCatalogue.h"
#include "common/SpeakerImpedanceModels.h"

// The 69 cabinets of the cabinet simulator, one class each: `<Cabinet>CabSim` joins the
// cab-sim base, the cabinet's output level and its `<Cabinet>Impedance` model, held by value.
// X(class, impedance stem, level in dB), in construction order; the cabinet name is the
// impedance model's (cabinet::cabinetId). Three classes end in "Cabsim", as they always have.
// Names and order are checked against the cabinet table (cabsim/CabinetTable.h).
#define VLX_CABSIM_CLASSES(X)                                                                                          \
    X(Ampeg810ECabSim, Ampeg810E, -19.0f)                                                                              \
    X(DorrickTV115CabSim, DorrickTV115, -14.5f)                                                                        \
    X(PellumCelestionTypeACabSim, PellumCelestionTypeA, -12.0f)                                                        \
    X(PellumJensenC12NCabSim, PellumJensenC12N, -12.02f)                                                               \
    X(British212AlnicoBlueCabSim, British212AlnicoBlue, -12.0f)                                                        \
    X(British212GreenbackCabSim, British212Greenback, -12.0f)                                                          \
    X(Diezel412FVCabSim, Diezel412FV, -15.0f)                                                                          \
    X(KasinoCTS1377014CabSim, KasinoCTS1377014, 0.0f)                                                                  \
    X(BognerUberkab4x12CelestionG12HCabSim, BognerUberkab4x12CelestionG12H, -12.46f)                                   \
    X(BognerUberkab4x12CelestionG12V30CabSim, BognerUberkab4x12CelestionG12V30, -12.37f)                               \
    X(KDZ6240iii4x12STCabSim, KDZ6240iii4x12ST, -16.0f)                                                                \
    X(KDZ6240iii4x12CelestionG12CabSim, KDZ6240iii4x12CelestionG12, -14.21f)                                           \
    X(Kdz412G12H30CabSim, Kdz412G12H30, -14.21f)                                                                       \
    X(Vel57WrennetCabSim, Vel57Wrennet, -12.0f)                                                                        \
    X(Vel57CustomSablinEminenceCabSim, Vel57CustomSablinEminence, -12.0f)                                              \
    X(Vel57SablinBlueCabSim, Vel57SablinBlue, -14.0f)                                                                  \
    X(Vel65SablinGBCabSim, Vel65SablinGB, -14.0f)                                                                      \
    X(Vel65SablinJBLD120fCabSim, Vel65SablinJBLD120f, -14.0f)                                                          \
    X(Vel65MorvelJBLD120fCabSim, Vel65MorvelJBLD120f, -14.0f)                                                          \
    X(Vel68SablinG12V70CabSim, Vel68SablinG12V70, -12.0f)                                                              \
    X(Vel68KelderanG10R30CabSim, Vel68KelderanG10R30, -12.0f)                                                          \
    X(VelKelderanGBCabSim, VelKelderanGB, -12.0f)                                                                      \
    X(VelGrindel412V30CabSim, VelGrindel412V30, -12.0f)                                                                \
    X(VelSeprenKelderanCS12CabSim, VelSeprenKelderanCS12, -13.0f)                                                      \
    X(VelSeprenKelderanJenC10RCabSim, VelSeprenKelderanJenC10R, -10.73f)                                               \
    X(VelDorrick115NeoCabSim, VelDorrick115Neo, -14.5f)                                                                \
    X(VelDorrick410NeoCabSim, VelDorrick410Neo, -16.8f)                                                                \
    X(VelDorrick610NeoCabSim, VelDorrick610Neo, -16.8f)                                                                \
    X(VelDorrick810NeoCabSim, VelDorrick810Neo, -16.0f)                                                                \
    X(Ochrel210CabSim, Ochrel210, -10.8f)                                                                              \
    X(VelDorrickGBCabSim, VelDorrickGB, -15.0f)                                                                        \
    X(VelmarDorrickJensenCabSim, VelmarDorrickJensen, -11.5f)                                                          \
    X(VelmarPellumZUVJensenSpecialCabSim, VelmarPellumZUVJensenSpecial, 0.0f)                                          \
    X(VelmarSablinReverbG12NeoCabSim, VelmarSablinReverbG12Neo, -10.36f)                                               \
    X(VelmarSablinReverbJensenC12KCabSim, VelmarSablinReverbJensenC12K, -14.3f)                                        \
    X(VelmarKelderanReverbJensenCabSim, VelmarKelderanReverbJensen, -10.76f)                                           \
    X(VelmarAlcornPineP10RCabSim, VelmarAlcornPineP10R, -11.0f)                                                        \
    X(VelmarQuenby4x12V30CabSim, VelmarQuenby4x12V30, 0.0f)                                                            \
    X(VelmarMorvelBVCreambackG12NeoCabSim, VelmarMorvelBVCreambackG12Neo, -12.8f)                                      \
    X(VelmarMorvelReverbJensenC12KCabSim, VelmarMorvelReverbJensenC12K, -14.1f)                                        \
    X(VelMorvelEmi15CabSim, VelMorvelEmi15, -12.0f)                                                                    \
    X(VelmarHalvard3x10P10RFCabSim, VelmarHalvard3x10P10RF, -10.48f)                                                   \
    X(VelmarHalvard2x12V30CabSim, VelmarHalvard2x12V30, -12.5f)                                                        \
    X(VelmarGrindelCelestionG12V70CabSim, VelmarGrindelCelestionG12V70, -10.73f)                                       \
    X(FlipTopCabSim, FlipTop, -20.0f)                                                                                  \
    X(FriedmanBE4x12GreenbackV30Cabsim, FriedmanBE4x12GreenbackV30, -14.0f)                                            \
    X(FriedmanBE4x12V30GreenbackCabsim, FriedmanBE4x12V30Greenback, -14.19f)                                           \
    X(GKCX410CabSim, GKCX410, -15.0f)                                                                                  \
    X(Hiwatt412FaneCabSim, Hiwatt412Fane, -15.0f)                                                                      \
    X(Mbg412HBBSClosedCabSim, Mbg412HBBSClosed, -20.0f)                                                                \
    X(Mar1960aV30CabSim, Mar1960aV30, -18.0f)                                                                          \
    X(Mar1960aV30AltCabSim, Mar1960aV30Alt, -13.8f)                                                                    \
    X(Mar1960tvGBCabSim, Mar1960tvGB, -20.0f)                                                                          \
    X(Mar412G1265CabSim, Mar412G1265, -15.5f)                                                                          \
    X(Mar212Cent100CabSim, Mar212Cent100, -11.0f)                                                                      \
    X(Mar412Cent100CabSim, Mar412Cent100, -11.0f)                                                                      \
    X(MarG12H30BBCabSim, MarG12H30BB, -13.0f)                                                                          \
    X(Marshall1960ACabSim, Marshall1960A, -15.8f)                                                                      \
    X(MesaBoogieMarkIICPlusCabSim, MesaBoogieMarkIICPlus, -11.58f)                                                     \
    X(MesaBoogieDualRectCelestionV30Cabsim, MesaBoogieDualRectCelestionV30, -17.0f)                                    \
    X(MarshallJubileeSlantCelestionG12VintageCabSim, MarshallJubileeSlantCelestionG12Vintage, -13.0f)                  \
    X(OrangePPC412CabSim, OrangePPC412, -15.0f)                                                                        \
    X(Peavey62404x12Sheffield1200CabSim, Peavey62404x12Sheffield1200, -0.8f)                                           \
    X(RolandJC120CabSim, RolandJC120, -10.0f)                                                                          \
    X(Soldano4x12SlantG12HCabSim, Soldano4x12SlantG12H, -14.4f)                                                        \
    X(VoxAC30CelestionG12AlincoBlueCabSim, VoxAC30CelestionG12AlincoBlue, -13.1f)                                      \
    X(VoxAC30CelestionGreenbackCabSim, VoxAC30CelestionGreenback, -13.45f)                                             \
    X(Corvint_112CabSim, Corvint_112, -12.0f)                                                                          \
    X(TwoRock2x12VerticalCabSim, TwoRock2x12Vertical, -12.0f)

// Builds one class from a row: X(GKCX410CabSim, GKCX410, -15.0f) gives GKCX410CabSim with kLevelDb
// -15, kImpedance ImpedanceId::GKCX410 and a GKCX410Impedance member. processImpedance passes on
// no sample count; the block size reaches the model only through its constructor. The accessor
// impedance() may share its name with the namespace because a name before :: is never looked up as
// a function.
#define VLX_CABSIM_CLASS(Class, stem, levelDb)                                                                         \
    class Class final : public CabSimBVSBase {                                                                         \
    public:                                                                                                            \
        static constexpr float kLevelDb = levelDb;                                                                     \
        static constexpr impedance::ImpedanceId kImpedance = impedance::ImpedanceId::stem;                             \
                                                                                                                       \
        Class(int blockSize, float sampleRate, std::string cabinetName)                                                \
            : CabSimBVSBase(blockSize, sampleRate, levelDb, std::move(cabinetName)),                                   \
              impedance_(blockSize, sampleRate) {}                                                                     \
                                                                                                                       \
        void processImpedance(const float* src, float* dst) override { impedance_.process(src, dst); }                 \
        const stem##Impedance& impedance() const { return impedance_; }                                                \
                                                                                                                       \
    private:                                                                                                           \
        stem##Impedance impedance_;                                                                                    \
    };
// A row whose stem has no enumerator in ImpedanceId, or no matching Impedance type, stops the
// build here. That type must be fully defined, constructible from block size and sample rate, and
// offer process(src, dst). As the model is a value member, copying a cabinet object copies its
// model too; makePair depends on this, since it fills the pair by copying.
VLX_CABSIM_CLASSES(VLX_CABSIM_CLASS)
#undef VLX_CABSIM_CLASS

inline constexpr std::size_t kCabSimClassCount = impedance::kImpedanceModelCount;

// Every cabinet twice, element 0 for the first slot and element 1 for the second: one vector
// per class, built once with room for exactly its two objects and never resized, so the
// pointers `slot` hands out stay valid for the store's life. Each vector's two objects are
// copies of one prototype built for the block size and sample rate. A coefficient-table model
// that refuses the rate throws vlx::Exception: the vectors built so far are destroyed and no
// store exists. Neither copied nor moved (the pointers point into it).
class CabSimStore {
public:
    // Builds 138 objects, two for each of the 69 rows, one class after another, with an allocation
    // for each pair. The body fills slots_ only when all the vectors exist, so no pointer is taken
    // to an object still to be built. Both arguments go unchanged to every cabinet and no method
    // of the store alters them later: another block size or sample rate needs a new store, and
    // with it new pointers from slot.
    CabSimStore(int blockSize, float sampleRate);
    // A member-wise copy would duplicate the vectors but leave slots_ pointing at the source's
    // objects, so the copy would drive the other store's cabinets and dangle once that store is
    // gone. Declaring these two also keeps the compiler from generating moves, so an attempted
    // move fails to compile as well.
    CabSimStore(const CabSimStore&) = delete;
    CabSimStore& operator=(const CabSimStore&) = delete;

    // The objects of slot 0 or 1, in construction order.
    const std::array<CabSimBVSBase*, kCabSimClassCount>& slot(int index) const { return slots_[index == 0 ? 0 : 1]; }

    // The two objects of one class, for tests and benchmarks.
    template <typename T> const std::vector<T>& objectsOf() const;

private:
    // Makes the vector for one class T, which must have kImpedance, a constructor taking block
    // size, rate and name, and copy construction. The cabinet's name is looked up from kImpedance,
    // so a row never states it. Returning the vector passes on its buffer, not its elements, so
    // the objects stay where they were built. The body sits beside the constructor that calls it;
    // a call from another source file would have no definition to instantiate.
    template <typename T> static std::vector<T> makePair(int blockSize, float sampleRate);

// The member is named after the stem plus an underscore, so the GKCX410 row becomes a vector of
// GKCX410CabSim called GKCX410_. Objects are held by value as their own type, which is why each
// class needs its own vector; the two of a class lie next to each other in memory.
#define VLX_CABSIM_MEMBER(Class, stem, levelDb) std::vector<Class> stem##_;
    // Declaration order decides construction order, and the constructor's initialisers expand the
    // same list, so the two agree. slots_ takes its length from the impedance model count, not
    // from this list. The two lengths must match: the constructor writes one entry per row, so a
    // longer list would run past the array and a shorter one would leave null pointers at the end.
    VLX_CABSIM_CLASSES(VLX_CABSIM_MEMBER)
#undef VLX_CABSIM_MEMBER
    std::array<std::array<CabSimBVSBase*, kCabSimClassCount>, 2> slots_;
};

// Ties each class to its vector at compile time. The template has no general body, so asking for a
// class outside the list compiles but fails to link. The inline is needed because a full
// specialisation is an ordinary function: without it, every source file including this header
// would define it again and the link would fail.
#define VLX_CABSIM_OBJECTS_OF(Class, stem, levelDb)                                                                    \
    template <> inline const std::vector<Class>& CabSimStore::objectsOf<Class>() const {                               \
        return stem##_;                                                                                                \
    }
// Specialisations must be declared before any use that would instantiate the template, hence their
// place right after the class. The GKCX410 row has index 47, so objectsOf for GKCX410CabSim
// returns the vector whose element 0 is what slot(0)[47] points to and whose element 1 is what
// slot(1)[47] points to.
VLX_CABSIM_CLASSES(VLX_CABSIM_OBJECTS_OF)
#undef VLX_CABSIM_OBJECTS_OF
