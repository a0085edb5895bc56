/*
 * Keeps a block's cabinet choice and its impedance curve choice ready for QML. The cabinet side
 * builds its list of selectable cabinets once; changeCabinet only emits a request, and the shown
 * id, names and image change when updateFromDisplayData brings the answer. The curve side builds
 * on MultiParameter: each index change is turned into a curve name, and getResponseAt reads the
 * curve of that name.
 */
#include "Parameters/CabinetParameter.h"

#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"
#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

#include <QQmlEngine>

#include "Assets/AssetsProvider.h"
#include "ConnectionManager/ManagerInterfaces.h"
#include "Constants/InlineConstants.h"

namespace {

// Cabinet ids travel without the prefix, but the assets and node info are looked up by the full
// model id, so "X" becomes "ACD_X" for those lookups only.
QString acdModelId(const QString& cabId) {
    return QStringLiteral("ACD_") + cabId;
}

} // namespace

// ---- CabinetParameter

CabinetParameter::CabinetParameter(ParameterContext context, const vlx::CabControlData& description)
    : AbstractParameter(std::move(context), description), supportedCabinets_(assets_) {
    // The context has been moved into the base by now, so everything from here on reads the
    // members.
    std::vector<CategoryNode> entries;
    for (const std::string& cab : description.cabIds) {
        const QString cabId = QString::fromStdString(cab);
        CategoryNode entry;
        entry.velmarId = cabId;
        entry.name = cabinetName(acdModelId(cabId));
        entry.thumbnail = assets_ != nullptr ? assets_->staticImage(acdModelId(cabId)) : QString();
        entries.push_back(std::move(entry));
    }
    supportedCabinets_.setNodes(entries);
    // The list model is a member of this object, not a heap allocation, so the QML engine must
    // never take it over and delete it.
    QQmlEngine::setObjectOwnership(&supportedCabinets_, QQmlEngine::CppOwnership);
    currentCabinetId_ = QString::fromStdString(description.displayData.cabId);
    currentCabinetNameLong_ = QString::fromStdString(description.displayData.displayValue.name32);
    currentCabinetNameShort_ = QString::fromStdString(description.displayData.displayValue.name8);
    // Needs currentCabinetId_ to be set already, since the image is looked up by it.
    updateImage();
    currentDisplayData_ = description.displayData;
}

QString CabinetParameter::cabinetName(const QString& modelId) const {
    // A missing provider and an empty name both end as the placeholder text.
    const std::string name = nodeInfo_ != nullptr ? nodeInfo_->getNodeInfo(modelId.toStdString()).first : "";
    return name.empty() ? PLACEHOLDER_NAME_TEXT : QString::fromStdString(name);
}

void CabinetParameter::updateImage() {
    QString image = assets_ != nullptr ? assets_->staticImage(acdModelId(currentCabinetId_)) : QString();
    if (!AssetsProvider::assetFileExists(image)) {
        image = AssetsConstants::kPlaceholderImage;
    }
    // Compared after the fallback, so switching between two cabinets that both lack an image file
    // emits nothing.
    if (image != currentCabinetImage_) {
        currentCabinetImage_ = image;
        Q_EMIT currentCabinetImageChanged(currentCabinetImage_);
    }
}

void CabinetParameter::updateFromDisplayData(const vlx::DisplayDataVariant& data, bool) {
    // Stored even when the kind does not match. The local flag is ignored because changeCabinet
    // changes no property itself, so the echo of an own change has to be applied like any other
    // update.
    currentDisplayData_ = data;
    const auto* cab = std::get_if<vlx::CabDisplayData>(&data);
    if (cab == nullptr) {
        parameters::logMismatch("Cab", data.index(), 6);
        return;
    }
    const QString id = QString::fromStdString(cab->cabId);
    if (id != currentCabinetId_) {
        currentCabinetId_ = id;
        // Handlers of this signal still see the old names and image, which follow below.
        Q_EMIT currentCabinetIdChanged(currentCabinetId_);
    }
    const QString nameLong = QString::fromStdString(cab->displayValue.name32);
    if (nameLong != currentCabinetNameLong_) {
        currentCabinetNameLong_ = nameLong;
        Q_EMIT currentCabinetNameChanged(currentCabinetNameLong_);
    }
    const QString nameShort = QString::fromStdString(cab->displayValue.name8);
    if (nameShort != currentCabinetNameShort_) {
        currentCabinetNameShort_ = nameShort;
        // Long and short name share one signal, so an update that changes both emits it twice,
        // with a different text each time.
        Q_EMIT currentCabinetNameChanged(currentCabinetNameShort_);
    }
    updateImage();
}

void CabinetParameter::changeCabinet(QString cabId) {
    if (cabId == currentCabinetId_) {
        return;
    }
    Q_EMIT updateRequested(
        vlx::CabDisplayData{DisplayNames{cabinetName(acdModelId(cabId)).toStdString(), ""}, cabId.toStdString()});
}

// ---- SicParameter

SicParameter::SicParameter(ParameterContext context, const vlx::MultiControlData& description,
                           Translator* translator, bool hasImages)
    : MultiParameter(std::move(context), description, translator, hasImages), currentCurveName_(selectedCurveName()) {
    connect(this, &MultiParameter::selectedIndexChanged, this, &SicParameter::onSelectedIndexChanged);
}

std::string SicParameter::curveNameOf(const QString& entryText) {
    // The entry's text is the key, not its index, so the order of the entries does not matter.
    return sicIdForDisplayName(entryText.toStdString());
}

std::string SicParameter::selectedCurveName() const {
    // An index outside the entries (a device update the description does not cover) stands for
    // no curve.
    const std::vector<QString> entries = values();
    if (selectedIndex() < 0 || selectedIndex() >= static_cast<int>(entries.size())) {
        return "None";
    }
    return curveNameOf(entries[static_cast<std::size_t>(selectedIndex())]);
}

void SicParameter::onSelectedIndexChanged() {
    const std::string newName = selectedCurveName();
    if (newName == currentCurveName_) {
        return;
    }
    const bool isUser = newName == "User";
    const bool wasUser = currentCurveName_ == "User";
    currentCurveName_ = newName;
    // The names differ here, so at most one flag is true and the signal marks a real flip: "None"
    // to "User" emits true, "User" to "None" emits false. A change between two other curves emits
    // nothing, though getResponseAt already reads the new one.
    if (isUser || wasUser) {
        Q_EMIT isUserSicChanged(isUser);
    }
}

// The element for the frequency, then the named curve (the "None" curve for a name it lacks), read
// unchecked: every curve holds kImpedanceCurveLength values and the index is below that for every
// frequency, a NaN included.
float SicParameter::getResponseAt(float freq) const {
    const std::size_t index = impedance::frequencyToCurveIndex(freq);
    const impedance::ImpedanceCurve& curve = impedance::getImpedanceCurve(currentCurveName_);
    return curve[index];
}
