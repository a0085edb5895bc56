// The QML surfaces of songs mode and setlists mode, against golden texts of what the screens
// bind to, written by hand, and what the screens rely on beyond them: the default-argument forms,
// the null and constant pointer properties and the role names.

#include "SongsFakes.h"

#include <QSignalSpy>

#include "MetaObjectSurface.h"
#include "Songs/SetlistsUiManager.h"
#include "Songs/SongsManager.h"

namespace {

// Arguments named `slots` are published by type alone: that name is Qt's keyword macro, which the
// meta-object compiler reads as the keyword, not as the argument's name.
const std::vector<Surface> kSurfaces{
    {&SongsManager::staticMetaObject, "QObject",
     "property SongsListModel* songsListModel read constant\n"
     "property SongUiModel* activeSongModel read constant\n"
     "property SongsSelection* songsSelection read constant\n"
     "property bool songPartiallyLoaded read notify songPartiallyLoadedChanged\n"
     "property bool setlistActive read write notify setlistActiveChanged\n"
     "signal songRemoved(uint slot)\n"
     "signal songLoaded(uint slot, bool partially)\n"
     "signal songLoaded(uint slot)\n"
     "signal songBpmReceived(uint slot, float bpm)\n"
     "signal setlistActiveChanged(bool setlistActive)\n"
     "signal songPartiallyLoadedChanged(bool partiallyLoaded)\n"
     "signal waitingForPresetLoadEnded()\n"
     "slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
     "slot onCurrSetlistIndexChanged(int index)\n"
     "slot onCurrSetlistSongIndexChanged(int index)\n"
     "invokable bool loadFirstSongWithFirstPreset()\n"
     "invokable bool loadSong(uint slot, bool loadFirstSongPreset, bool forceFirstSongPresetLoading)\n"
     "invokable bool loadSong(uint slot, bool loadFirstSongPreset)\n"
     "invokable bool loadSong(uint slot)\n"
     "invokable bool loadSongPartially(uint slot)\n"
     "invokable bool loadSongWithFirstPreset(uint slot)\n"
     "invokable void addSong(QString name)\n"
     "invokable void removeSong(uint slot)\n"
     "invokable void removeSongs(std::vector<uint>)\n"
     "invokable void renameSong(uint slot, QString name)\n"
     "invokable void deselectActiveSong()\n"},
    {&SongUiModel::staticMetaObject, "QObject",
     "property uint slot read notify slotChanged\n"
     "property QString notes read notify notesChanged\n"
     "property bool initialized read notify initializedChanged\n"
     "property bool songBpmActive read write notify songBpmActiveChanged\n"
     "property float songBpm read notify songBpmChanged\n"
     "signal slotChanged(uint)\n"
     "signal notesChanged(QString)\n"
     "signal initializedChanged(bool)\n"
     "signal songBpmActiveChanged(bool)\n"
     "signal songBpmChanged(float)\n"
     "signal assignmentsUpdated()\n"
     "signal assignmentRequested(uint songSlot, uint songPresetSlot, uint userPresetSlot)\n"
     "slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
     "invokable void changeNotes(QString notes)\n"
     "invokable SongFootswitchAssignmentModel* getAssignment(int index)\n"
     "invokable bool loadSongPreset(uint assignmentIndex)\n"
     "invokable void requestSongBpm()\n"
     "invokable bool loadSetlistSongPreset(uint setlistSlot, uint setlistSongSlot, uint assignmentIndex)\n"
     "invokable bool loadFirstAvailableSongPreset()\n"
     "invokable bool loadFirstAvailableSetlistSongPreset(uint setlistSlot, uint setlistSongSlot)\n"
     "invokable int firstInitializedFootswitchIndex()\n"},
    {&SongFootswitchAssignmentModel::staticMetaObject, "QObject",
     "property bool isEmpty read notify isEmptyChanged\n"
     "property bool isActive read notify isActiveChanged\n"
     "property uint presetSlot read notify presetSlotChanged\n"
     "property PresetSceneSlot::Slot sceneSlot read notify sceneSlotChanged\n"
     "property QString presetName read notify presetNameChanged\n"
     "property QString footswitchLabel read write notify footswitchLabelChanged\n"
     "property FootswitchColors::Rgb activeFootswitchColor read notify activeFootswitchColorChanged\n"
     "property FootswitchColors::Rgb inactiveFootswitchColor read notify inactiveFootswitchColorChanged\n"
     "signal assignmentChanged(vlx::SongPresetListEntry)\n"
     "signal dataChanged(vlx::SongPresetListEntry)\n"
     "signal cleared()\n"
     "signal swappedWith(SongFootswitchAssignmentModel*)\n"
     "signal replacedWith(SongFootswitchAssignmentModel*)\n"
     "signal isEmptyChanged(bool)\n"
     "signal isActiveChanged(bool)\n"
     "signal presetSlotChanged(uint)\n"
     "signal presetNameChanged(QString)\n"
     "signal footswitchLabelChanged(QString)\n"
     "signal activeFootswitchColorChanged(FootswitchColors::Rgb)\n"
     "signal inactiveFootswitchColorChanged(FootswitchColors::Rgb)\n"
     "signal sceneSlotChanged(PresetSceneSlot::Slot)\n"
     "invokable void assignPresetToSong(uint presetSlot, PresetSceneSlot::Slot sceneSlot)\n"
     "invokable void setFootswitchColors(FootswitchColors::Rgb activeColor, FootswitchColors::Rgb inactiveColor)\n"
     "invokable void clear()\n"},
    {&SongsListModel::staticMetaObject, "StompListModel",
     "property bool isEmpty read notify isEmptyChanged\n"
     "signal updated()\n"
     "signal isEmptyChanged(bool)\n"
     "invokable void reset(QList<SongDisplayInfo> songs)\n"
     "invokable bool getSongBpmActive(uint slot)\n"
     "invokable int getListIndexForSlot(uint slot)\n"
     "invokable int getSongSlotAfter(uint slot)\n"
     "invokable int getSongSlotBefore(uint slot)\n"
     "invokable int getSongSlotForListIndex(int index)\n"
     "invokable QString getListItemName(int index)\n"
     "invokable QString getSongNotes(int index)\n"
     "invokable QList<SongDisplayInfo> getSongsForFilter(QString filterText)\n"
     "enum SongRole: NameRole=0, SlotRole=257, NotesRole=258\n"},
    {&SongsSelection::staticMetaObject, "QObject",
     "property std::vector<uint> selectedSongSlots read notify selectedSongSlotsChanged\n"
     "signal selectedSongSlotsChanged(std::vector<uint> selectedSongSlots)\n"
     "invokable void addSongToSelection(uint songSlot)\n"
     "invokable void addManySongsToSelection(uint toSlot, SongsListModel* songsModel)\n"
     "invokable void resetSelection()\n"},
    {&SetlistsUiManager::staticMetaObject, "QObject",
     "property int currSetlistIndex read write notify currSetlistIndexChanged\n"
     "property IndicesSelection* selectedSetlists read constant\n"
     "property SetlistModel* currSetlist read notify currSetlistChanged\n"
     "property SetlistListModel* setlistList read constant\n"
     "signal currSetlistChanged()\n"
     "signal currSetlistIndexChanged(int index)\n"
     "signal setlistMoved(int from, int to)\n"
     "slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
     "invokable void loadSetlistAndSong(uint setlistSlot, uint songSlot, bool forceFirstSongPresetLoading)\n"
     "invokable void loadSetlistAndSong(uint setlistSlot, uint songSlot)\n"
     "invokable void loadSelectedSongAndItsFirstPreset()\n"},
    {&SetlistModel::staticMetaObject, "QObject",
     "property QString name read write notify nameChanged\n"
     "property uint slotNumber read notify slotNumberChanged\n"
     "property SetlistSongListModel* songsModel read notify songsModelChanged\n"
     "property IndicesSelection* songsSelection read constant\n"
     "property int currSongIndex read write notify currSongIndexChanged\n"
     "property bool songPartiallyLoaded read notify songPartiallyLoadedChanged\n"
     "signal nameChanged(QString name)\n"
     "signal slotNumberChanged(uint slotNumber)\n"
     "signal songsModelChanged(SetlistSongListModel* songsModel)\n"
     "signal currSongIndexChanged(int currSongIndex)\n"
     "signal songMoved(int from, int to)\n"
     "signal songPartiallyLoadedChanged(bool value)\n"
     "invokable bool setCurrSongIndexPartial(int index)\n"
     "invokable void add(uint songSlot)\n"
     "invokable void modify(QList<int> modifiedSongSlots)\n"
     "invokable void move(uint fromSlot, uint toSlot)\n"
     "invokable void remove(uint slot)\n"
     "invokable void removeSlots(std::vector<int>)\n"
     "invokable void loadSetlistSongPreset(uint assignmentIndex)\n"
     "invokable void auditionPreset(uint displayIndex)\n"
     "invokable void reloadSelectedSong()\n"},
    {&SetlistListModel::staticMetaObject, "StompListModel",
     "property bool isEmpty read notify isEmptyChanged\n"
     "signal setlistsAboutToBeRemoved(std::vector<uint> slots)\n"
     "signal setlistRemoved(uint slot)\n"
     "signal isEmptyChanged(bool)\n"
     "invokable void add(QString name)\n"
     "invokable void move(uint fromSlot, uint toSlot)\n"
     "invokable void remove(uint setlistSlot)\n"
     "invokable void removeSlots(std::vector<int>)\n"
     "invokable void rename(uint setlistSlot, QString name)\n"
     "invokable QString getListItemName(int index)\n"
     "enum Roles: NameRole=256, DisplayIndexRole=257\n"},
    {&SetlistSongListModel::staticMetaObject, "StompListModel",
     "property bool isEmpty read notify isEmptyChanged\n"
     "signal isEmptyChanged(bool)\n"
     "invokable QList<int> getSlots()\n"
     "invokable QString getListItemName(int index)\n"
     "invokable int getListIndexForSlot(uint slot)\n"},
    {&IndicesSelection::staticMetaObject, "QObject",
     "property std::vector<int> selectedIndices read notify selectedIndicesChanged\n"
     "signal selectedIndicesChanged(std::vector<int> indices)\n"
     "invokable void addIndexToSelection(int index)\n"
     "invokable void addManyIndicesToSelection(int toIndex, QAbstractListModel* wholeModel)\n"
     "invokable void updateSelectedIndex(int prevIndex, int newIndex)\n"
     "invokable void updateSelectedIndicesAfterMovement(int fromIndex, int toIndex)\n"
     "invokable void resetSelection()\n"},
};

// The comparison yields a text, not a flag, and it is turned into a std::string so that gtest
// prints it readably when the expectation fails. A method with default arguments has one line per
// callable form in the tables, which is why loadSong appears three times and loadSetlistAndSong
// twice: adding or dropping a default changes the table as well as the C++ declaration.
TEST(SongsSurface, MatchesThePublishedTables) {
    EXPECT_EQ(surfaceMismatches(kSurfaces).toStdString(), "");
}

// The order of the members matters. They are built from top to bottom and destroyed in reverse,
// and both managers keep working with the objects whose addresses they receive, so the services,
// settings and presets stand above the manager that uses them. `songs` in turn stands above
// `setlists`, which is given its address.
struct SongsSurfaceFixture : ::testing::Test {
    FakeSongsService songsService;
    FootswitchSettingsFixture footswitch;
    FakeUserPresetList presets;
    // The one fake service fills two constructor parameters, so requests made through either end
    // up in the same recorded call list. The wait timer argument is left to its default here,
    // whereas the songs manager's own tests pass a fake timer they can expire by hand.
    SongsManager songs{&songsService, &songsService, &presets, &footswitch.settings};
    FakeSetlistsService setlistsService;
    SetlistsUiManager setlists{&setlistsService, &songs};
};

// The calls go by name through the meta-object, as QML's do. A direct C++ call would prove nothing
// about the short forms, because the compiler fills in default arguments at the call site and
// calls the full form.
TEST_F(SongsSurfaceFixture, ShortFormsCallTheFullFormsWithTheirDefaults) {
    // The list has to arrive first, since loadSong refuses a slot that the list does not hold.
    // With the single song "A", slot 1 is the valid one.
    songsService.subscribeSongsListReceived_(songList({"A"}));
    // invokeMethod returns false when no method matches the name and the argument types, so the
    // argument must be given as uint, the published type. The bool that loadSong itself returns is
    // not fetched here; the recorded requests below show that the load was started.
    ASSERT_TRUE(QMetaObject::invokeMethod(&songs, "loadSong", Q_ARG(uint, 1)));
    // takeCalls hands over the recorded requests and empties the record. There is no
    // loadSongPreset among them because the fake device has not answered with the song's preset
    // list yet.
    EXPECT_EQ(songsService.takeCalls(), (std::vector<std::string>{"getSongPresetList 1", "getSongBpm 1"}));

    QSignalSpy loaded(&songs, &SongsManager::songLoaded);
    // The C++ emission with one argument expands to the two-argument signal, and the spy is
    // connected to that full form. It therefore records two values, and the one at index 1 is the
    // default of `partially`.
    Q_EMIT songs.songLoaded(1);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.at(0).at(1).toBool());

    // Three setlists are announced, so that setlist slot 2, used in the next call, exists.
    fire(setlistsService.subscribeSetlistsReceived_, vlx::SetlistList(3));
    // Two arguments select the short form, leaving forceFirstSongPresetLoading to its default.
    // What the setlists service sees first is a request for the songs of setlist 2; the song in
    // slot 1 of that setlist can't be looked up before they arrive.
    ASSERT_TRUE(QMetaObject::invokeMethod(&setlists, "loadSetlistAndSong", Q_ARG(uint, 2), Q_ARG(uint, 1)));
    EXPECT_EQ(setlistsService.takeCalls(), std::vector<std::string>{"getSetlistSongList 2"});
}

// Reads the pointer properties as the screens do, through QVariant, and compares them with what
// the C++ getters return.
TEST_F(SongsSurfaceFixture, PointerPropertiesAndRoleNames) {
    // A null result alone is weak evidence, as QVariant::value also gives nullptr for an unknown
    // property or a failed conversion. The non-null read of the same property further down shows
    // that the name and the type are right.
    EXPECT_EQ(setlists.property("currSetlist").value<SetlistModel*>(), nullptr);
    fire(setlistsService.subscribeSetlistsReceived_, vlx::SetlistList(3));
    // Indices count from 0 and slots from 1, so index 1 is the setlist in slot 2. The answer fired
    // next must carry slot 2 to belong to the setlist that was just chosen.
    setlists.setCurrSetlistIndex(1);
    fire(setlistsService.subscribeSetlistSongsReceived_, 2u, vlx::SetlistSongList(1));
    SetlistModel* open = setlists.property("currSetlist").value<SetlistModel*>();
    // An ASSERT, not an EXPECT, because the pointer is dereferenced below and the test can't go on
    // without it.
    ASSERT_NE(open, nullptr);
    // A second read must give the same object. Bindings hold on to the pointer, so a getter that
    // built a new model per read would leave them attached to a stale one.
    EXPECT_EQ(setlists.property("currSetlist").value<SetlistModel*>(), open);
    EXPECT_EQ(open->property("songsModel").value<SetlistSongListModel*>(), open->songsModel());

    const QHash<int, QByteArray> roles = open->songsModel()->roleNames();
    // QHash::value gives an empty array for a missing key, so a role that is absent fails here
    // just as a misnamed one does. Further roles of this model go unnoticed, unlike in the songs
    // list below, whose whole table is compared.
    EXPECT_EQ(roles.value(0), "name");
    EXPECT_EQ(roles.value(3), "songSlot");
    // The name sits on role 0, Qt::DisplayRole, and the others start at Qt::UserRole + 1 = 257.
    // The numbers are the same as in the SongRole enum of the golden table, so the two must change
    // together.
    EXPECT_EQ(songs.songsListModel()->roleNames(),
              (QHash<int, QByteArray>{{0, "name"}, {257, "songSlot"}, {258, "notes"}}));

    // No song has been loaded in this test, yet the active song's model exists and can be
    // dereferenced: the manager exposes one constant object and changes its contents.
    SongUiModel& song = *songs.activeSongModel();
    // A song has six places, with indices 0 to 5, so 6 is the first index past the end. Outside
    // the range on either side the answer is null, which callers have to check for.
    EXPECT_EQ(song.getAssignment(6), nullptr);
    EXPECT_EQ(song.getAssignment(-1), nullptr);
    // Without a loaded song, place 0 exists but holds no preset. Clearing it must stay silent,
    // since a `cleared` signal would announce a removal that did not take place.
    QSignalSpy cleared(song.getAssignment(0), &SongFootswitchAssignmentModel::cleared);
    song.getAssignment(0)->clear();
    EXPECT_EQ(cleared.count(), 0) << "an empty place";
}

} // namespace
