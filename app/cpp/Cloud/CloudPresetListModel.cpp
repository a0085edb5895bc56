/*
 * Holds one list of cloud presets in memory, shows it to the views as flat rows with named roles,
 * and keeps the paging numbers that tell whether more can be loaded. Rows enter through a reset,
 * which also fixes the query, total and page size, or through an append, which relies on the total
 * and page size set before it. Like marks, downloaded texts and details find their row by shared
 * preset id and change nothing when the id is absent. Row changes go out as Qt model signals; the
 * total and the all-loaded mark have signals of their own.
 */
#include "Cloud/CloudPresetListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kMaximumListSize = 100;

} // namespace

CloudPresetListModel::CloudPresetListModel(QObject* parent) : StompListModel(parent) {
    setMaximumListSize(kMaximumListSize);
}

int CloudPresetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(presets_.size());
}

QVariant CloudPresetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const cloud::PresetData& preset = presets_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Id: return preset.sharedPresetId;
    case UploadedDate: return preset.createdAt;
    case PresetName: return preset.name;
    case AuthorId: return preset.author.id;
    case AuthorName: return preset.author.name;
    case FollowedByUser: return preset.author.isArtistSignature;
    case Description: return preset.description;
    case PresetLiked: return preset.flags.liked;
    case VelmarPreset: return preset.flags.velmarPreset;
    case Genre: return preset.genre;
    case LikesCount: return preset.statistics.likes;
    case DownloadsCount: return preset.statistics.downloads;
    case PresetDownloaded: return preset.flags.downloaded;
    case OnAudition: return preset.flags.onAudition;
    case SignalPathData: return preset.signalPathData;
    case PresetIndex: return preset.presetIndex;
    case SongName: return preset.songName;
    case ArtistName: return preset.artistName;
    case Section: return QStringLiteral("cloud");
    default: return {};
    }
}

// Just the downloaded flag, the audition flag and the preset text can be written; other roles
// return false. Writing a flag the value it already has also returns false and sends no signal.
bool CloudPresetListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    cloud::PresetData& preset = presets_[static_cast<std::size_t>(index.row())];
    bool* flag = nullptr;
    if (role == PresetDownloaded)
        flag = &preset.flags.downloaded;
    else if (role == OnAudition)
        flag = &preset.flags.onAudition;
    if (flag) {
        if (*flag == value.toBool())
            return false;
        *flag = value.toBool();
        announceForAllRows(role);
        return true;
    }
    if (role == SignalPathData) {
        preset.signalPathData = value.toString();
        announceForAllRows(role);
        return true;
    }
    return false;
}

// A role reaches QML by the name given here and its value through data(), so a new role needs an
// entry in both.
QHash<int, QByteArray> CloudPresetListModel::roleNames() const {
    return {{Id, "id"},
            {UploadedDate, "uploadedDate"},
            {PresetName, "presetName"},
            {AuthorId, "authorId"},
            {AuthorName, "authorName"},
            {FollowedByUser, "followedByUser"},
            {Description, "description"},
            {PresetLiked, "presetLiked"},
            {VelmarPreset, "velmarPreset"},
            {Genre, "genre"},
            {LikesCount, "likesCount"},
            {DownloadsCount, "downloadsCount"},
            {PresetDownloaded, "presetDownloaded"},
            {OnAudition, "onAudition"},
            {SignalPathData, "signalPathData"},
            {PresetIndex, "presetIndex"},
            {SongName, "songName"},
            {ArtistName, "artistName"},
            {Section, "section"}};
}

// Equal ids in equal order count as the same list: the rows held are kept, along with their flags
// and texts, and views are not reset. Otherwise the new rows are taken as one complete page with
// no query.
void CloudPresetListModel::reset(std::vector<cloud::PresetData> data) {
    const bool sameRows = data.size() == presets_.size() &&
                          std::equal(data.begin(), data.end(), presets_.begin(), [](const auto& a, const auto& b) {
                              return a.sharedPresetId == b.sharedPresetId;
                          });
    if (sameRows)
        return;
    beginListReset();
    presets_.assign(std::make_move_iterator(data.begin()), std::make_move_iterator(data.end()));
    endListReset();
    query_.clear();
    pageSize_ = static_cast<qint64>(presets_.size());
    pagesLoaded_ = presets_.empty() ? 0 : 1;
    setTotalPresets(rowCount());
    setAllPagesLoaded(true);
}

// reset runs first because it may clear the query and declare the list complete; the lines after
// it put in the real values. They also apply when reset kept the old rows. With 100 rows and a
// total of 230, the list ends up as not fully loaded.
void CloudPresetListModel::resetWithPresets(std::vector<cloud::PresetData> presets, const QString& query, int total,
                                            qint64 pageSize) {
    reset(std::move(presets));
    query_ = query;
    pageSize_ = pageSize;
    countPages();
    setTotalPresets(total);
    setAllPagesLoaded(rowCount() >= total);
}

void CloudPresetListModel::appendPresets(std::vector<cloud::PresetData> presets) {
    if (!presets.empty()) {
        const int first = rowCount();
        // Qt wants the first and last new row, both inclusive, before the rows are added: 50
        // presets after 100 rows are announced as 100 to 149.
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(presets.size()) - 1);
        presets_.insert(presets_.end(), std::make_move_iterator(presets.begin()),
                        std::make_move_iterator(presets.end()));
        endInsertRows();
    }
    countPages();
    setAllPagesLoaded(rowCount() >= totalPresets_);
}

void CloudPresetListModel::countPages() {
    const auto rows = static_cast<quint64>(presets_.size());
    if (pageSize_ <= 0) {
        // No page size from the service: whatever arrived is one page.
        pagesLoaded_ = rows == 0 ? 0 : 1;
        return;
    }
    const auto size = static_cast<quint64>(pageSize_);
    // Rounds up, so a part-filled last page counts as a page: 150 rows at 100 a page give (150 +
    // 99) / 100 = 2, and 100 rows give 199 / 100 = 1.
    pagesLoaded_ = (rows + size - 1) / size;
}

void CloudPresetListModel::clear() {
    beginListReset();
    presets_.clear();
    endListReset();
}

// Searches from the top and returns the first match, or -1, which callers must test before they
// use it as an index.
int CloudPresetListModel::rowOf(const QString& presetId) const {
    const auto found = std::find_if(presets_.begin(), presets_.end(),
                                    [&](const cloud::PresetData& p) { return p.sharedPresetId == presetId; });
    return found == presets_.end() ? -1 : static_cast<int>(found - presets_.begin());
}

void CloudPresetListModel::deletePreset(QString presetId) {
    const int row = rowOf(presetId);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    presets_.erase(presets_.begin() + row);
    endRemoveRows();
    // The erased row's successor now sits at row, so the loop starts there and closes the gap in
    // the numbering: with indexes 1, 2, 3, 4, removing the second leaves 1, 2, 3. After the last
    // row is removed there is nothing to renumber or announce.
    for (auto it = presets_.begin() + row; it != presets_.end(); ++it)
        --it->presetIndex;
    if (row < rowCount())
        Q_EMIT dataChanged(index(row), index(rowCount() - 1), {PresetIndex});
}

void CloudPresetListModel::resetOnAuditionForAll() {
    for (cloud::PresetData& preset : presets_)
        preset.flags.onAudition = false;
    announceForAllRows(OnAudition);
}

int CloudPresetListModel::getDisplayIndex(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return static_cast<int>(presets_[static_cast<std::size_t>(row)].presetIndex);
}

int CloudPresetListModel::getListIndexByDisplayIndex(int displayIndex) const {
    for (std::size_t row = 0; row < presets_.size(); ++row)
        if (static_cast<int>(presets_[row].presetIndex) == displayIndex)
            return static_cast<int>(row);
    return -1;
}

// Takes and returns display indexes, stepping by row in between, and wraps round: before the first
// row comes the last. An unknown index gives -1; in a list of one row the preset is its own
// neighbour. getPresetDisplayIndexAfter mirrors this.
int CloudPresetListModel::getPresetDisplayIndexBefore(int displayIndex) const {
    const int row = getListIndexByDisplayIndex(displayIndex);
    if (row < 0)
        return -1;
    return getDisplayIndex(row == 0 ? rowCount() - 1 : row - 1);
}

int CloudPresetListModel::getPresetDisplayIndexAfter(int displayIndex) const {
    const int row = getListIndexByDisplayIndex(displayIndex);
    if (row < 0)
        return -1;
    return getDisplayIndex(row == rowCount() - 1 ? 0 : row + 1);
}

// A preset must match every word. Blank text gives no words, which all_of accepts, so the whole
// list is returned. The result holds copies, so changing it does not touch the list.
std::vector<cloud::PresetData> CloudPresetListModel::getPresetsForFilter(QString text) const {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList words = text.split(whiteSpace, Qt::SkipEmptyParts);
    std::vector<cloud::PresetData> matching;
    for (const cloud::PresetData& preset : presets_) {
        if (std::all_of(words.begin(), words.end(), [&](const QString& word) { return preset.matchesWord(word); }))
            matching.push_back(preset);
    }
    return matching;
}

QString CloudPresetListModel::getListItemName(int index) const {
    if (index < 0 || index >= rowCount())
        return {};
    return presets_[static_cast<std::size_t>(index)].name;
}

QString CloudPresetListModel::convertToDictionary() const {
    QJsonArray rows;
    for (const cloud::PresetData& preset : presets_) {
        rows.append(QJsonObject{{QStringLiteral("name"), preset.name},
                                {QStringLiteral("description"), preset.description},
                                {QStringLiteral("author"), preset.author.name},
                                {QStringLiteral("songName"), preset.songName},
                                {QStringLiteral("artistName"), preset.artistName}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("cloudPresets"), rows}}).toJson(QJsonDocument::Compact));
}

void CloudPresetListModel::changeLikedStatus(int) {}
void CloudPresetListModel::changeFollowStatus(QString) {}
void CloudPresetListModel::downloadPreset(int) {}
void CloudPresetListModel::deletePreset(int) {}

void CloudPresetListModel::changeLikes(const QString& presetId, bool liked, int delta) {
    const int row = rowOf(presetId);
    if (row < 0)
        return;
    cloud::PresetData& preset = presets_[static_cast<std::size_t>(row)];
    preset.flags.liked = liked;
    preset.statistics.likes += delta;
    Q_EMIT dataChanged(index(row), index(row), {PresetLiked, LikesCount});
}

void CloudPresetListModel::markLiked(const QString& presetId) { changeLikes(presetId, true, 1); }

void CloudPresetListModel::markUnliked(const QString& presetId) { changeLikes(presetId, false, -1); }

// The result tells whether this list holds the preset, so a caller can offer the text to several
// lists without checking first.
bool CloudPresetListModel::storePresetData(const QString& presetId, const QString& signalPathData) {
    const int row = rowOf(presetId);
    if (row < 0)
        return false;
    presets_[static_cast<std::size_t>(row)].signalPathData = signalPathData;
    announceForAllRows(SignalPathData);
    return true;
}

// The whole record is replaced, not merged, and dataChanged without roles makes views read all of
// them again.
void CloudPresetListModel::updatePresetDetail(const cloud::PresetData& preset) {
    const int row = rowOf(preset.sharedPresetId);
    if (row < 0)
        return;
    presets_[static_cast<std::size_t>(row)] = preset;
    Q_EMIT dataChanged(index(row), index(row));
}

void CloudPresetListModel::clearDownloadedFlags() {
    for (cloud::PresetData& preset : presets_)
        preset.flags.downloaded = false;
    announceForAllRows(PresetDownloaded);
}

// An empty list has no row to name, as the last index would be -1.
void CloudPresetListModel::announceForAllRows(int role) {
    if (!presets_.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {role});
}

void CloudPresetListModel::setTotalPresets(int total) {
    if (total == totalPresets_)
        return;
    totalPresets_ = total;
    Q_EMIT totalPresetsChanged(totalPresets_);
}

// The value is stored before the signal, so a slot that reads it back sees the new one; an
// unchanged value sends nothing.
void CloudPresetListModel::setAllPagesLoaded(bool loaded) {
    if (loaded == allPagesLoaded_)
        return;
    allPagesLoaded_ = loaded;
    Q_EMIT allPagesLoadedChanged(allPagesLoaded_);
}
