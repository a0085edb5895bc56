// Every generated curve held bit for bit: the 64-bit FNV-1a hash of each curve's float bit patterns
// (FloatRunHash: element 0 first, the four bytes of each little end first), so a change to the generator or its
// rules that moves any element of any curve (a sign of zero included) fails here, naming the curve.
// A deliberate change refreshes the table from the lines this test prints with
// VARNOCK_PRINT_CURVE_HASHES=1.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

namespace {

using namespace impedance;

// Names may share a hash when their curves hold the same values: DorrickTV115 and VelDorrick115Neo
// do, and so do GKCX410, None and RolJazzChorus_JC120. A change to such a curve therefore has to
// be refreshed under each of its names. A name entered twice would keep its first hash only, as
// the map ignores later duplicates.
const std::map<std::string, std::uint64_t> kCurveHashes = {
    {"Ampeg810E", 0x093e4274847bc789ull},
    {"DorrickTV115", 0xc087723d78704358ull},
    {"PellumIV_CelestionTypeA", 0xceab4748af0b932full},
    {"PellumIV_Jensen_C12N", 0xa33220ab34e631b6ull},
    {"Bogner_412STU_Celestion_G12H", 0x21b2dbf7a7fc5280ull},
    {"Bogner_412STU_Celestion_G12_V30", 0x21b2dbf7a7fc5280ull},
    {"British212Greenback", 0xaf2393c23a5d8990ull},
    {"Diezel412FV", 0x7ff4753a5ae428b7ull},
    {"Kdz6240iii_412st", 0x7a7acb11196ba690ull},
    {"Kdz6240iii_4x12_Celestion_G12_KDZ", 0x648cf464d49fb0d1ull},
    {"Vel57Wrennet", 0x557fb6abd655abd1ull},
    {"Vel57CustomSablin_eminence", 0xd3e1bce6f6c04823ull},
    {"Vel57SablinBlue", 0xf1ca6dcabf70cc3cull},
    {"Vel65SablinGB", 0x24f56c46080d32ceull},
    {"Vel65SablinJBLD120f", 0xebdf264214cb5b4full},
    {"Vel65MorvelJBLD120f", 0xebdf264214cb5b4full},
    {"Vel68SablinG12V70", 0x1211ee710cdf62fcull},
    {"Vel68KelderanG10R30", 0x3b401601e370d30dull},
    {"VelGrindel412V30", 0x35063b056183cdd1ull},
    {"VelDorrick115Neo", 0xc087723d78704358ull},
    {"VelDorrick410Neo", 0x07f4f8f1a124a747ull},
    {"VelDorrick610Neo", 0x06594078f8d281deull},
    {"VelDorrick810Neo", 0xcba890d81701769aull},
    {"VelDorrickGB", 0x1672379a76ffb259ull},
    {"VelDorrick_Jensen_Special", 0x7120dba1b54f469aull},
    {"VelPellumZUV_JensenSpecial", 0xa33220ab34e631b6ull},
    {"VelSeprenKelderanCS12", 0x3b5f1c6249612a32ull},
    {"VelSeprenKelderanJenC10R", 0x4c013d815a99e83aull},
    {"VelSablinRvbBVCream_g12neo", 0x038b6331efcc7223ull},
    {"VelSablinRvb_c12k", 0x6cadbe4e271df814ull},
    {"VelKelderanGB", 0x99e63f663b771a28ull},
    {"VelKelderanRvb_jensen", 0xe75c52e34d035f3bull},
    {"VelAlcorn_p10r", 0x2acd48c184ac2994ull},
    {"VelQuenby100_412SLST_v30", 0x35063b056183cdd1ull},
    {"VelMorvelEmi15", 0x62412a9f90d9581full},
    {"VelMorvelRvbBVCream_g12neo", 0x94b33317a7d756bdull},
    {"VelMorvelRvb_Jensen_C12K", 0x318c37c7ca8e54a6ull},
    {"VelHalvard_p10rf", 0x54df2e83cfece64dull},
    {"VelHalvard_2x12_v30", 0x702d555c32a0a8c5ull},
    {"Vel_Grindel_Celestion_G12V_70", 0xfe293e2212ff9b28ull},
    {"FlipTop", 0x2bd749f96ec3815eull},
    {"Fried_BE4x12_Greenback_V30", 0x2165510d639b0624ull},
    {"Fried_BE4x12_V30_Greenback", 0x2165510d639b0624ull},
    {"GKCX410", 0x19794941fe0d36e5ull},
    {"Hiwatt412Fane", 0x73c6f70ff881b895ull},
    {"Corvint_112", 0x906954f5689f278full},
    {"Kasino_CTS_137_7014", 0x022b70780706b597ull},
    {"Mar1960aV30", 0xf56d5b9b9f4f936full},
    {"Mar1960aV30Alt", 0xf56d5b9b9f4f936full},
    {"Mar1960tvGB", 0xb56a767fb858b973ull},
    {"Mar212Cent100", 0x562765b6d6e390e3ull},
    {"Mar412Cent100", 0x22b5f28a513eb8e8ull},
    {"Mar412G1265", 0x958ccd52d5387eafull},
    {"MarG12H30BB", 0x29bca576ad7f55d3ull},
    {"Marshall_JCM800_1960A", 0xd75f6f7260941a1dull},
    {"Mbg412HBBSClosed", 0x424297ae374b49a9ull},
    {"Mbg_MkIICPlus_EVM12L", 0x1431cbadde1c1c53ull},
    {"Mbg_RectifierTrad_CelestionV30", 0x679605808a2f66a6ull},
    {"Msh_Jubilee_Slant_Celestion_G12Vintage", 0xa4b57270504ab15aull},
    {"None", 0x19794941fe0d36e5ull},
    {"OrangePPC412", 0x02ef17d661a4c6e0ull},
    {"Peavey6240_4x12_Sheffield_1200", 0x5d8dbcc29ef41e6dull},
    {"Ochrel210", 0x0027bfadd8e5c2c0ull},
    {"RolJazzChorus_JC120", 0x19794941fe0d36e5ull},
    {"Sol_4x12_Slant_G12H", 0x736e95464c19425bull},
    {"User", 0x4307a3fd85f19be1ull},
    {"VoxAC30_Celestion_G12_Alinco_Blue", 0xab1e579e5816396bull},
    {"VoxAC30_Celestion_Greenback", 0x43fe701d143287faull},
};

TEST(ImpedanceCurveHashes, EveryCurveKeepsItsValues) {
    // Only the presence of the variable counts, so setting it to 0 turns printing on as well.
    const bool print = std::getenv("VARNOCK_PRINT_CURVE_HASHES") != nullptr;
    for (const std::string& name : impedanceCurveNames()) {
        const ImpedanceCurve& curve = getImpedanceCurve(name);
        // The hash depends on the order and number of elements as well as on their values, so a
        // curve that changes length shows up here too.
        const std::uint64_t hash = floatRunHash(curve.data(), curve.size());
        if (print) {
            // Prints a line in the form of the table's own entries, ready to paste. The width of
            // 16 keeps leading zeros, as in 0x0027bfadd8e5c2c0, and the cast matches %llx on
            // platforms where std::uint64_t is unsigned long.
            std::printf("    {\"%s\", 0x%016llxull},\n", name.c_str(), static_cast<unsigned long long>(hash));
            // Printing skips the comparisons, so a new curve without an entry still gets its line
            // and does not stop the run.
            continue;
        }
        const auto held = kCurveHashes.find(name);
        // An ASSERT, because the next line reads through the iterator and must not do so at end().
        // It ends the test at the first name without an entry, leaving later curves unchecked.
        ASSERT_NE(held, kCurveHashes.end()) << name << " has no held hash";
        // An EXPECT lets the loop go on, so one run names each curve that moved and not just the
        // first.
        EXPECT_EQ(hash, held->second) << name << " moved";
    }
    // The loop looks up names in the table but not the other way round, so an entry whose curve
    // was removed or renamed would go unnoticed without this count. It runs when printing too, so
    // that run still fails while the table has too many or too few entries, even though its lines
    // are complete.
    EXPECT_EQ(kCurveHashes.size(), impedanceCurveNames().size());
}

} // namespace
