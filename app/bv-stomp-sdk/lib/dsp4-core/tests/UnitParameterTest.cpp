/*
 * Exercises the parameter layer from the value's owner outward: a slot calls the owner's getter,
 * setter and initialiser, a property holds the slot, and a parameter publishes the value to
 * observers, links, controls and archives. The test owners and recorders are wired up by pointer,
 * then counters and a shared log of names show how often and in which order each was reached.
 * Adding an observer already tells it the current value, so tests that compare the log first clear
 * it or count those entries in. The value itself lives in the owner, which is why two parameters
 * over one owner read the same number.
 */
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UnitTestModels.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/Parameter/ParameterArchive.h"

namespace {

// The value holder behind the test parameters: counts setter and initialiser calls and clamps
// to 0..1 so observers can be shown to read the value after the setter ran.
struct Knob {
    float value = 0.0f;
    int sets = 0;
    int inits = 0;
    float get() { return value; }
    void set(const float& v) {
        ++sets;
        // A set of 1.5 is stored as 1.0, so the value read back differs from the one passed in and
        // a test can tell which of them an observer was given.
        value = v > 1.0f ? 1.0f : v;
    }
    void init(const float& v) {
        ++inits;
        // Stores the value unclamped and leaves the setter count alone, so a test can tell an
        // initialisation from a set by the two counters.
        value = v;
    }
    Property<float> property() {
        // The property takes ownership of the new slot, but the slot points back at this object,
        // so the Knob has to stay at its address for as long as the property or a copy of it is
        // used.
        return Property<float>(new PropertySlot<float, Knob>(this, &Knob::get, &Knob::set, &Knob::init));
    }
};

// A slot over a Knob that counts the copies made of it.
struct CountedSlot : PropertySlot<float, Knob> {
    CountedSlot(Knob* knob, int& copies) : PropertySlot(knob, &Knob::get, &Knob::set, &Knob::init), copies(copies) {}
    // Returns the derived type so that a clone of a clone still counts; a plain PropertySlot copy
    // would end the counting after the first one.
    PropertySlotBase<float>* clone() const override {
        ++copies;
        // The implicit copy constructor binds the new slot's reference to the same counter, so the
        // whole family of copies adds up in one integer owned by the test.
        return new CountedSlot(*this);
    }
    int& copies;
};

// Has no initialiser of its own; the tests pass its setter for both roles.
struct Flag {
    bool value = false;
    bool get() { return value; }
    void set(const bool& v) { value = v; }
};

// Records every value it is told, under a name, into a shared log.
template <typename T> struct Recorder : Observer<T> {
    // Inside the initialisers the names mean the arguments, not the members they shadow. The log
    // is kept by reference, so several recorders can write to one log and show their order
    // relative to each other.
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void update(T value) override {
        values.push_back(value);
        log.push_back(name);
    }
    std::string name;
    std::vector<std::string>& log;
    std::vector<T> values;
};

// A value of any type, behind a parameter of that type.
template <typename T> struct Held {
    T value{};
    T get() { return value; }
    void set(const T& v) { value = v; }
    // The setter doubles as the initialiser, so an init and a set leave the same trace in the
    // owner.
    Property<T> property() { return Property<T>(new PropertySlot<T, Held>(this, &Held::get, &Held::set, &Held::set)); }
};

// A parameter of a value type the parameters do not know (double): it counts the notifications
// that reach it.
struct OtherTypeParameter : IParameter {
    const std::string& getName() const override { return name; }
    // Names a type outside float, int, bool and string, which is what makes this parameter foreign
    // to the link test.
    const std::type_info& getType() const override { return typeid(double); }
    bool connectControl(IControl*) override { return false; }
    void disconnectControl(IControl*) override {}
    void addOwnedObserver(IObserver*) override {}
    void addObserver(IObserver*) override {}
    void removeObserver(IObserver*) override {}
    // Both overloads raise the same counter, so a count of zero rules out a notification by either
    // route.
    void notify(std::set<IParameter*>&) override { ++notified; }
    void notify() override { ++notified; }
    void linkParameter(IParameter*) override {}
    void unlinkParameter(IParameter*) override {}
    std::string name = "other";
    int notified = 0;
};

struct CountedObserver : Observer<float> {
    explicit CountedObserver(int& deletions) : deletions(deletions) {}
    // Counts into an integer outside the object, which can still be read once the observer is
    // gone; the update count inside it can only be read while it lives.
    ~CountedObserver() override { ++deletions; }
    void update(float) override { ++updates; }
    int& deletions;
    int updates = 0;
};

struct FloatControl : Control<float> {
    // Keeps the pointer so a test can check that connecting a control hands it the very parameter
    // it was connected to.
    bool bindParameter(IParameter* parameter) override {
        bound = parameter;
        return true;
    }
    IParameter* bound = nullptr;
};

struct BoolControl : Control<bool> {
    // Accepts any parameter, so when connecting this control fails, the refusal comes from the
    // parameter and not from here.
    bool bindParameter(IParameter*) override { return true; }
};

TEST(Parameter, SetRunsTheSetterOnceThenTellsEachObserverTheValueItReadsBack) {
    Knob knob;
    Parameter<float> parameter("level", knob.property());
    std::vector<std::string> log;
    Recorder<float> first("first", log);
    Recorder<float> second("second", log);
    parameter.addObserver(&first);
    parameter.addObserver(&second);
    EXPECT_EQ(first.values, std::vector<float>{0.0f}); // told the current value at once

    parameter.set(1.5f);
    EXPECT_EQ(knob.sets, 1);
    EXPECT_EQ(first.values.back(), 1.0f); // the clamped value
    EXPECT_EQ(second.values.back(), 1.0f);
    // Two entries come from adding the observers and two from the single set, each pair in the
    // order of adding.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "second"}));

    // Initialising notifies observers just as setting does, but runs the other handler: the setter
    // count is not touched.
    parameter.init(0.25f);
    EXPECT_EQ(knob.inits, 1);
    EXPECT_EQ(parameter.get(), 0.25f);
    EXPECT_EQ(second.values.back(), 0.25f);
}

// A slot takes the value by value, a text too, and hands the owner's handlers a reference to that
// copy of its own: neither handler ever sees the caller's object.
template <typename T>
constexpr bool kSlotTakesTheValueByValue =
    std::is_same_v<decltype(&PropertySlotBase<T>::set), void (PropertySlotBase<T>::*)(T)> &&
    std::is_same_v<decltype(&PropertySlotBase<T>::init), void (PropertySlotBase<T>::*)(T)>;
// Checked at compile time for the four value types; changing a signature in the slot's base class
// to a const reference stops the build here instead of failing a test.
static_assert(kSlotTakesTheValueByValue<float> && kSlotTakesTheValueByValue<int> &&
              kSlotTakesTheValueByValue<bool> && kSlotTakesTheValueByValue<std::string>);

struct SeenText {
    // These addresses are for comparison only. They point at the slot's temporary copy, which is
    // gone once the call returns, so they must not be dereferenced afterwards.
    const std::string* setSaw = nullptr;
    const std::string* initSaw = nullptr;
    std::string text;
    std::string get() { return text; }
    void set(const std::string& v) {
        setSaw = &v;
        text = v;
    }
    void init(const std::string& v) {
        initSaw = &v;
        text = v;
    }
};

TEST(PropertySlot, HandsEachHandlerItsOwnCopyOfTheValue) {
    SeenText owner;
    PropertySlot<std::string, SeenText> slot(&owner, &SeenText::get, &SeenText::set, &SeenText::init);
    const std::string ratio = "4:1";
    slot.set(ratio);
    EXPECT_NE(owner.setSaw, &ratio);
    EXPECT_EQ(owner.text, "4:1");
    const std::string other = "8:1";
    slot.init(other);
    EXPECT_NE(owner.initSaw, &other);
    EXPECT_EQ(slot.get(), "8:1");
}

// Handlers that take the text by value (the B-15 amps' input jack) bind as well, each path to
// its own handler.
struct TextByValue {
    std::string setText, initText;
    // Joins both texts so that one read shows which handler received which value: set with bass
    // and init with guitar gives bass/guitar.
    std::string get() { return setText + "/" + initText; }
    void set(std::string v) { setText = std::move(v); }
    void init(std::string v) { initText = std::move(v); }
};

TEST(PropertySlot, BindsHandlersThatTakeTheTextByValue) {
    TextByValue owner;
    Property<std::string> property = bindProperty<std::string>(&owner, &TextByValue::get, &TextByValue::set,
                                                               &TextByValue::init);
    const std::string jack = "bass";
    property.set(jack);
    property.init("guitar");
    // The handler moves out of its argument, yet the caller's string keeps its text, because what
    // was moved from is a copy.
    EXPECT_EQ(jack, "bass");
    EXPECT_EQ(property.get(), "bass/guitar");
    // The copied property has a slot of its own that still points at the same owner, so a set
    // through the copy lands in the original object.
    Property<std::string> copy(property);
    copy.set("Guitar");
    EXPECT_EQ(owner.setText, "Guitar");
}

TEST(Parameter, TakesOverTheSlotOfATemporaryPropertyAndClonesAKeptOne) {
    Knob knob;
    int copies = 0;
    // The slot of an expiring property is passed on without a clone, hence the count of 0.
    Parameter<float> fromTemporary("a", Property<float>(new CountedSlot(&knob, copies)));
    EXPECT_EQ(copies, 0);
    // A const property cannot give up its slot, so the parameter has to clone it, exactly once.
    const Property<float> kept(new CountedSlot(&knob, copies));
    Parameter<float> fromKept("b", kept);
    EXPECT_EQ(copies, 1);

    // Both reach the same owner through their own slots.
    fromTemporary.set(0.5f);
    // Set 0.5 through the one, then init 0.75 through the other: both read 0.75 because neither
    // parameter caches the value.
    fromKept.init(0.75f);
    EXPECT_EQ(knob.sets, 1);
    EXPECT_EQ(knob.inits, 1);
    EXPECT_EQ(fromTemporary.get(), 0.75f);
    EXPECT_EQ(fromKept.get(), 0.75f);
}

TEST(Parameter, LinksNotifyEveryReachableParameterOnceDepthFirst) {
    Knob a, b, c;
    Flag d;
    Parameter<float> pa("a", a.property());
    Parameter<float> pb("b", b.property());
    Parameter<float> pc("c", c.property());
    Parameter<bool> pd("d", Property<bool>(new PropertySlot<bool, Flag>(&d, &Flag::get, &Flag::set, &Flag::set)));
    std::vector<std::string> log;
    Recorder<float> ra("a", log), rb("b", log), rc("c", log);
    Recorder<bool> rd("d", log);
    pa.addObserver(&ra);
    pb.addObserver(&rb);
    pc.addObserver(&rc);
    pd.addObserver(&rd);
    // Drops the four entries written when the observers were added.
    log.clear();

    pa.linkParameter(&pb);
    pa.linkParameter(&pc);
    pa.linkParameter(&pd); // another value type links too
    pb.linkParameter(&pc);
    pb.linkParameter(&pa); // a cycle
    // The walk tells pa, then pb, then pc through pb. The link from pb back to pa and pa's own
    // link to pc add nothing, as both have been told already, and pd comes last. Without that
    // memory the cycle would never end.
    pa.set(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(b.value, 0.0f); // links pass notifications, not values
}

// An int parameter's notification reaches linked parameters of each of the four value types, in
// link order, and skips one of any other type.
TEST(Parameter, IntLinksReachTheFourValueTypesAndSkipAnyOther) {
    Held<int> sag, steps;
    Held<float> level;
    Held<bool> deep;
    Held<std::string> name;
    Parameter<int> source("sag", sag.property());
    Parameter<int> ps("steps", steps.property());
    Parameter<float> pl("level", level.property());
    Parameter<bool> pd("deep", deep.property());
    Parameter<std::string> pn("name", name.property());
    OtherTypeParameter other;
    std::vector<std::string> log;
    Recorder<int> rs("steps", log);
    Recorder<float> rl("level", log);
    Recorder<bool> rd("deep", log);
    Recorder<std::string> rn("name", log);
    ps.addObserver(&rs);
    pl.addObserver(&rl);
    pd.addObserver(&rd);
    pn.addObserver(&rn);
    log.clear();

    // Linked first on purpose for the order: skipping a foreign type must not stop the walk before
    // the links that follow it.
    source.linkParameter(&other);
    source.linkParameter(&pn);
    source.linkParameter(&ps);
    source.linkParameter(&pd);
    source.linkParameter(&pl);
    source.set(2);
    EXPECT_EQ(log, (std::vector<std::string>{"name", "steps", "deep", "level"}));
    EXPECT_EQ(other.notified, 0);
    source.init(1);
    // The set and the init each add four names, 4 + 4 = 8, so initialising passes along the links
    // as well.
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(other.notified, 0);
}

TEST(Parameter, DoubleLinksNotifyOnceAndUnlinkRemovesBothButOnlyForTheSameType) {
    Knob a, b;
    Flag f;
    Parameter<float> pa("a", a.property());
    Parameter<float> pb("b", b.property());
    Parameter<bool> pf("f", Property<bool>(new PropertySlot<bool, Flag>(&f, &Flag::get, &Flag::set, &Flag::set)));
    std::vector<std::string> log;
    Recorder<float> rb("b", log);
    Recorder<bool> rf("f", log);
    pb.addObserver(&rb);
    pf.addObserver(&rf);
    log.clear();

    pa.linkParameter(&pb);
    // A second link to the same parameter is accepted, but a notification still reaches it once.
    pa.linkParameter(&pb);
    pa.linkParameter(&pf);
    pa.set(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "f"}));

    // One call takes away both links to pb; if a single entry were left, b would show up in the
    // log below.
    pa.unlinkParameter(&pb);
    pa.unlinkParameter(&pf); // another value type: logged, stays linked
    log.clear();
    pa.set(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"f"}));
}

TEST(Parameter, ObserversOfTheWrongTypeAreRefused) {
    Knob knob;
    Parameter<float> parameter("level", knob.property());
    std::vector<std::string> log;
    Recorder<bool> wrong("wrong", log);
    try {
        parameter.addObserver(&wrong);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad observer type");
    }
    // The observer lives on the stack, so a parameter that refuses it must not keep it for
    // deletion either.
    EXPECT_THROW(parameter.addOwnedObserver(&wrong), std::runtime_error);
    parameter.removeObserver(&wrong); // logged only
    parameter.set(0.5f);
    // Not even the value that is told on adding got through.
    EXPECT_TRUE(wrong.values.empty());
}

// Adding an observer, owned or not, tells it the current value at once; removing one takes every
// entry of it off the observer list, so it hears no more, while an owned one stays owned and is
// deleted with the parameter.
TEST(Parameter, OwnedObserversAreDeletedOnceEvenAfterRemoval) {
    // Declared outside the block, so it outlives the parameter and can be read after the owned
    // observers are deleted.
    int deletions = 0;
    std::vector<std::string> log;
    Recorder<float> twice("twice", log);
    {
        Knob knob;
        knob.value = 0.25f;
        Parameter<float> parameter("level", knob.property());
        auto* kept = new CountedObserver(deletions);
        auto* removed = new CountedObserver(deletions);
        parameter.addOwnedObserver(kept);
        parameter.addOwnedObserver(removed);
        EXPECT_EQ(kept->updates, 1);
        EXPECT_EQ(removed->updates, 1);
        parameter.addObserver(&twice);
        parameter.addObserver(&twice);
        EXPECT_EQ(twice.values, (std::vector<float>{0.25f, 0.25f}));
        parameter.removeObserver(removed);
        parameter.removeObserver(&twice);
        parameter.set(0.3f);
        EXPECT_EQ(kept->updates, 2);
        // Reading through this pointer is valid only because removal does not delete an owned
        // observer; it lives until the parameter goes at the end of the block.
        EXPECT_EQ(removed->updates, 1) << "removed from the observer list";
        EXPECT_EQ(twice.values.size(), 2u) << "both entries removed";
    }
    EXPECT_EQ(deletions, 2);
}

TEST(Parameter, ControlsDeliverValuesThroughSet) {
    Knob knob;
    Parameter<float> parameter("level", knob.property());
    std::vector<std::string> log;
    Recorder<float> observer("o", log);
    parameter.addObserver(&observer);
    FloatControl control;
    EXPECT_TRUE(parameter.connectControl(&control));
    EXPECT_EQ(control.bound, &parameter);

    // Connecting hooked the parameter's set to this signal, so the emitted value takes the normal
    // path through the setter and on to the observers.
    control.signal.emit(0.75f);
    EXPECT_EQ(knob.sets, 1);
    EXPECT_EQ(observer.values.back(), 0.75f);

    parameter.disconnectControl(&control);
    EXPECT_EQ(control.signal.size(), 0u);
    control.signal.emit(0.1f);
    EXPECT_EQ(knob.value, 0.75f);

    BoolControl wrong;
    try {
        parameter.connectControl(&wrong);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad control type");
    }
    parameter.disconnectControl(&wrong); // ignored
}

TEST(Parameter, SignalDisconnectKeepsTheOtherConnectorsInOrder) {
    Knob a, b;
    Parameter<float> pa("a", a.property());
    Parameter<float> pb("b", b.property());
    Signal<float> signal;
    signal.connect(&pa, &Parameter<float>::set);
    signal.connect(&pb, &Parameter<float>::set);
    signal.connect(&pa, &Parameter<float>::set);
    // One disconnect removes both of pa's connectors and leaves pb's alone, so the size falls from
    // 3 to 1.
    signal.disconnect(&pa, &Parameter<float>::set);
    EXPECT_EQ(signal.size(), 1u);
    signal.emit(0.5f);
    EXPECT_EQ(a.sets, 0);
    EXPECT_EQ(b.sets, 1);

    // Several kept connectors, around and between the removed ones, still deliver in the order they
    // were connected.
    Knob c, d;
    Parameter<float> pc("c", c.property());
    Parameter<float> pd("d", d.property());
    std::vector<std::string> heard;
    Recorder<float> rb("b", heard), rc("c", heard), rd("d", heard);
    pb.addObserver(&rb);
    pc.addObserver(&rc);
    pd.addObserver(&rd);
    Signal<float> several;
    // Connects d, a, b, a, c; with both entries of a removed, the order left is d, b, c.
    for (Parameter<float>* each : {&pd, &pa, &pb, &pa, &pc}) {
        several.connect(each, &Parameter<float>::set);
    }
    several.disconnect(&pa, &Parameter<float>::set);
    // Adding the three recorders wrote their names already, so the log starts afresh before the
    // emit.
    heard.clear();
    several.emit(0.25f);
    EXPECT_EQ(heard, (std::vector<std::string>{"d", "b", "c"}));
    EXPECT_EQ(a.sets, 0);
}

TEST(ParameterArchive, ReadingInitialisesAlsoWhenTheKeyIsMissing) {
    Knob knob;
    knob.value = 0.4f;
    Parameter<float> parameter("level", knob.property());
    std::vector<std::string> log;
    Recorder<float> observer("o", log);
    parameter.addObserver(&observer);

    DspArchive without(R"({"other":1})");
    readParameterFromArchive(without, parameter);
    // With no entry for the key, the parameter is initialised with the value it already holds,
    // 0.4, so the initialiser runs and observers hear of it although nothing changes.
    EXPECT_EQ(knob.inits, 1);
    EXPECT_EQ(observer.values.back(), 0.4f);

    DspArchive with(R"({"level":0.9})");
    readParameterFromArchive(with, parameter);
    EXPECT_EQ(knob.value, 0.9f);
    EXPECT_EQ(knob.sets, 0); // loading goes through the initialiser

    DspArchive written;
    writeParameterToArchive(written, parameter);
    float stored = 0.0f;
    // Reads back under the parameter's name, which serves as the key both for writing and for
    // loading.
    written.get("level", stored);
    EXPECT_EQ(stored, 0.9f);
}

} // namespace
