/*
 * Offers the parameters of a ParametersModel to QML as six rows, one page at a time, each row tied
 * to a fixed footswitch. applyModel collects the parameter ids in display order and rebuildPages
 * turns them into a flat list padded to whole pages. data reads that list through the current page
 * index, so a page change moves no entries.
 */
#include "FrontPanel/ParametersPageFrontPanelModel.h"

#include <algorithm>
#include <array>

#include "Parameters/ParametersModel.h"

namespace {

// The footswitch that shows each row.
constexpr std::array<AbstractFrontPanelItem::Identifier, ParametersPageFrontPanelModel::kRowCount> kRowFootswitches{
    AbstractFrontPanelItem::Identifier::Footswitch1, AbstractFrontPanelItem::Identifier::Footswitch2,
    AbstractFrontPanelItem::Identifier::Footswitch3, AbstractFrontPanelItem::Identifier::Footswitch6,
    AbstractFrontPanelItem::Identifier::Footswitch7, AbstractFrontPanelItem::Identifier::Footswitch8};

} // namespace

ParametersPageFrontPanelModel::ParametersPageFrontPanelModel(QObject* parent)
    : QAbstractListModel(parent), pageParameters_(kRowCount) {}

ParametersModel* ParametersPageFrontPanelModel::parametersModel() const {
    return parametersModel_;
}

// Six rows at the top level; a row has no children (a list, as the item-model contract asks).
int ParametersPageFrontPanelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRowCount;
}

QHash<int, QByteArray> ParametersPageFrontPanelModel::roleNames() const {
    return {{FootswitchIdRole, "footswitchId"}, {ParameterModelRole, "parameterModel"}};
}

QVariant ParametersPageFrontPanelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= kRowCount) {
        return {};
    }
    if (role == FootswitchIdRole) {
        return QVariant::fromValue(kRowFootswitches[static_cast<std::size_t>(index.row())]);
    }
    if (role == ParameterModelRole) {
        // Page 1, row 2 reads entry 1 × 6 + 2 = 8. An entry beyond the list gives a null parameter
        // pointer, not an invalid variant.
        const std::size_t entry = static_cast<std::size_t>(currentPageIndex_ * kRowCount + index.row());
        AbstractRegularParameter* parameter = entry < pageParameters_.size() ? pageParameters_[entry].data() : nullptr;
        return QVariant::fromValue(parameter);
    }
    return {};
}

void ParametersPageFrontPanelModel::setCurrentPageIndex(int index) {
    if (index < 0 || index > pagesCount_ - 1 || index == currentPageIndex_) {
        return;
    }
    currentPageIndex_ = index;
    Q_EMIT currentPageIndexChanged(currentPageIndex_);
    // A row's footswitch does not depend on the page, so only the parameter role is named as
    // changed.
    Q_EMIT dataChanged(this->index(0), this->index(kRowCount - 1), {ParameterModelRole});
}

// Wraps from the last page to the first. With one page the result is 0 again, which
// setCurrentPageIndex ignores as unchanged. The modulo needs a page count of at least 1, as
// rebuildPages ensures.
void ParametersPageFrontPanelModel::togglePage() {
    setCurrentPageIndex((currentPageIndex_ + 1) % pagesCount_);
}

void ParametersPageFrontPanelModel::resetCurrentPageIndex() {
    setCurrentPageIndex(0);
}

void ParametersPageFrontPanelModel::setParametersModel(ParametersModel* model) {
    applyModel(model, false);
}

// The force flag lets setParametersOrder rebuild the pages for the same model, which would
// otherwise count as unchanged.
void ParametersPageFrontPanelModel::applyModel(ParametersModel* model, bool force) {
    ParametersModel* previous = parametersModel_;
    parametersModel_ = model;
    if (!force && model == previous) {
        return;
    }
    // Views must not read rows while the pages are replaced, so the rebuild lies inside the reset
    // and the property signals follow after it.
    beginResetModel();
    const int notedIndex = currentPageIndex_;
    const int notedCount = pagesCount_;
    if (model != nullptr) {
        std::vector<std::string> ids = model->frontPanelParameterOrder();
        // An order supplied by the model itself wins; parametersOrder_ is used only when the model
        // gives none.
        if (ids.empty()) {
            for (const QVariant& entry : parametersOrder_) {
                const auto append = [&ids](const std::vector<std::string>& part) {
                    ids.insert(ids.end(), part.begin(), part.end());
                };
                switch (entry.toInt()) {
                case static_cast<int>(ParametersType::Sliders):
                    append(model->sliderIds());
                    break;
                case static_cast<int>(ParametersType::Separate):
                    append(model->separateIds());
                    break;
                default:
                    // An entry that names neither sliders nor separate parameters counts as
                    // regular, with the noise gate, if there is one, placed last.
                    append(model->regularIds());
                    if (MultiParameter* gate = model->noiseGate()) {
                        ids.push_back(gate->parameterId().toStdString());
                    }
                    break;
                }
            }
        }
        rebuildPages(ids);
    }
    endResetModel();
    if (currentPageIndex_ != notedIndex) {
        Q_EMIT currentPageIndexChanged(currentPageIndex_);
    }
    if (pagesCount_ != notedCount) {
        Q_EMIT pagesCountChanged(pagesCount_);
    }
    Q_EMIT paramModelChanged(model);
}

// Rounds up to whole pages: 7 ids give (7 + 5) / 6 = 2 pages and 12 entries, the last five null;
// no ids still give one page of nulls. parametersModel_ must be set before the call.
void ParametersPageFrontPanelModel::rebuildPages(const std::vector<std::string>& ids) {
    pageParameters_.assign(ids.size(), nullptr);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        pageParameters_[i] = parametersModel_->parameterById(ids[i]);
    }
    currentPageIndex_ = 0;
    pagesCount_ = std::max(1, static_cast<int>((ids.size() + kRowCount - 1) / kRowCount));
    pageParameters_.resize(static_cast<std::size_t>(pagesCount_ * kRowCount));
}

void ParametersPageFrontPanelModel::setParametersOrder(const QVariantList& order) {
    if (order == parametersOrder_) {
        return;
    }
    parametersOrder_ = order;
    // Without a model the order is only stored, and it takes effect when one is set.
    if (parametersModel_ != nullptr) {
        applyModel(parametersModel_, true);
    }
    Q_EMIT parametersOrderChanged(parametersOrder_);
}
