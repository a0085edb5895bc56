#pragma once

#include "Cloud/PresetData.h"
#include "UiModels/StompListModel.h"

#include <deque>
#include <vector>

// A list of presets shared on the cloud: a browsing category, a search result or a local filter
// result. The cloud client fills it page by page from its replies and updates single entries
// (likes, details, downloaded data); the screens may fill an instance themselves with `reset`.
// Capacity 100; being full posts no snackbar.
//
// Paging: `query` is the text of the first page's request, `pagesLoaded` the next page index
// (rows divided by the page size, rounded up; a page size of 0 or less counts every row as one
// page), `allPagesLoaded` whether the rows reach the service's total.
//
// Threading: GUI thread only.
class CloudPresetListModel : public StompListModel {
    Q_OBJECT
    Q_PROPERTY(int totalPresets READ totalPresets NOTIFY totalPresetsChanged)
    Q_PROPERTY(bool allPagesLoaded READ allPagesLoaded NOTIFY allPagesLoadedChanged)

public:
    enum Roles {
        Id = 257,
        UploadedDate = 258,
        PresetName = 259,
        AuthorId = 260,
        AuthorName = 261,
        FollowedByUser = 262,
        Description = 263,
        PresetLiked = 264,
        VelmarPreset = 265,
        Genre = 266,
        LikesCount = 267,
        DownloadsCount = 268,
        PresetDownloaded = 269,
        OnAudition = 270,
        SignalPathData = 271,
        PresetIndex = 272,
        SongName = 273,
        ArtistName = 274,
        Section = 275,
    };
    Q_ENUM(Roles)

    explicit CloudPresetListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    int totalPresets() const { return totalPresets_; }
    bool allPagesLoaded() const { return allPagesLoaded_; }
    const QString& query() const { return query_; }
    quint64 pagesLoaded() const { return pagesLoaded_; }
    // The client's names for the two paging values.
    const QString& queryText() const { return query_; }
    quint64 nextPageIndex() const { return pagesLoaded_; }
    const std::deque<cloud::PresetData>& presets() const { return presets_; }

    // Likes, follows and downloads go through the cloud client: these do nothing here.
    Q_INVOKABLE void changeLikedStatus(int presetIndex);
    Q_INVOKABLE void changeFollowStatus(QString authorName);
    Q_INVOKABLE void downloadPreset(int presetIndex);
    Q_INVOKABLE void deletePreset(int presetIndex);
    // Removes the first row with the id and renumbers the preset indexes behind it.
    Q_INVOKABLE void deletePreset(QString presetId);
    Q_INVOKABLE void resetOnAuditionForAll();
    // Replaces the rows (nothing at all when the ids are those of the rows, in order); the query
    // is cleared and the rows count as one complete page.
    Q_INVOKABLE void reset(std::vector<cloud::PresetData> data);
    // Removes every row; the query, totals and page counters stay.
    Q_INVOKABLE void clear();
    // The preset index of a row; -1 for a row outside the list.
    Q_INVOKABLE int getDisplayIndex(int row) const;
    Q_INVOKABLE int getListIndexByDisplayIndex(int displayIndex) const;
    Q_INVOKABLE int getPresetDisplayIndexBefore(int displayIndex) const;
    Q_INVOKABLE int getPresetDisplayIndexAfter(int displayIndex) const;
    // The presets holding every word of `text` (split at white space) in one of their searched
    // fields, in row order; an empty text keeps them all.
    Q_INVOKABLE std::vector<cloud::PresetData> getPresetsForFilter(QString text) const;
    Q_INVOKABLE QString getListItemName(int index) const override;
    // {"cloudPresets":[{"artistName","author","description","name","songName"}, ...]}, compact.
    Q_INVOKABLE QString convertToDictionary() const;

    // For the cloud client.
    void resetWithPresets(std::vector<cloud::PresetData> presets, const QString& query, int total, qint64 pageSize);
    void appendPresets(std::vector<cloud::PresetData> presets);
    void markLiked(const QString& presetId);
    void markUnliked(const QString& presetId);
    bool storePresetData(const QString& presetId, const QString& signalPathData);
    void updatePresetDetail(const cloud::PresetData& preset);
    void clearDownloadedFlags();

Q_SIGNALS:
    void totalPresetsChanged(int);
    void allPagesLoadedChanged(bool);

private:
    int rowOf(const QString& presetId) const;
    void changeLikes(const QString& presetId, bool liked, int delta);
    void announceForAllRows(int role);
    void setTotalPresets(int total);
    void setAllPagesLoaded(bool loaded);
    void countPages();

    std::deque<cloud::PresetData> presets_;
    QString query_;
    int totalPresets_ = 0;
    qint64 pageSize_ = 1;
    quint64 pagesLoaded_ = 0;
    bool allPagesLoaded_ = false;
};
