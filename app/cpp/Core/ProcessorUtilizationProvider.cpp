/*
 * Estimates processor load by adding up a fixed cost per model id. The Impl class parses the
 * profile document once into a cost table and a budget, then keeps one rounded running total that
 * the add, remove, replace and set operations change. The can... queries compute a prospective
 * total and compare it with the budget without storing it, so asking does not reserve anything.
 * The QObject class forwards to its Impl and logs the total after each change.
 */
#include "Core/ProcessorUtilizationProvider.h"

#include <cmath>
#include <stdexcept>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "Core/FxLoopBlocks.h"
#include "Logging/AppLogger.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"

namespace {

constexpr double kDefaultBudget = 76.0;

// Totals are kept to two decimals, halves away from zero, so that adding and removing a model
// returns the total to where it was.
double round2(double value) {
    return std::round(value * 100.0) / 100.0;
}

void logBackend(spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(LogCategory::Backend, level, text.toStdString());
}

} // namespace

ProcessorUtilizationProviderImpl::ProcessorUtilizationProviderImpl()
    : ProcessorUtilizationProviderImpl(vlx::UTILIZATION_PROFILE_BVSTOMP) {}

ProcessorUtilizationProviderImpl::ProcessorUtilizationProviderImpl(const std::string& profileDocument) {
    const QJsonObject profile = QJsonDocument::fromJson(QByteArray::fromStdString(profileDocument)).object();
    budget_ = profile.value(QStringLiteral("utilizationBudget")).toDouble(kDefaultBudget);
    // Compared by value, so a profile that states exactly 76 takes this branch too; the budget is
    // the same either way.
    if (budget_ == kDefaultBudget) {
        logBackend(spdlog::level::warn, QStringLiteral("Unable to read the utilization budget value, falling back to default"));
    }
    for (const QJsonValue& module : profile.value(QStringLiteral("modules")).toArray()) {
        const QString velmarId = module[QStringLiteral("velmarId")].toString();
        // A cost that is absent or not a number reads as 0.0 and passes the check below, so such a
        // model is listed as free. Only an empty id or a negative cost drops the entry.
        const double cost = module[QStringLiteral("utilizationPercentage")].toDouble(0.0);
        if (velmarId.isEmpty() || cost < 0.0) {
            logBackend(spdlog::level::critical, QStringLiteral("The processor utilization config contains an invalid entry"));
            continue;
        }
        costs_.emplace(velmarId, cost); // the first entry of an id wins
    }
    // Must come before the loops are added, since their entries would make the table non-empty.
    // Unparsable JSON ends here as well: it gives an empty object, hence no modules.
    if (costs_.empty()) {
        throw std::runtime_error("Can't initialize ProcessorUtilizationProvider: json is missing or malformed");
    }
    // Loops 1 and 2 are switched by the device apart from the preset's model units and cost nothing.
    for (const FxLoopBlockId* loop : {&FX_LOOP_1_BLOCK_ID, &FX_LOOP_2_BLOCK_ID}) {
        // emplace leaves an existing entry alone, so a cost the profile gives for a loop id stays
        // in force.
        costs_.emplace(QString::fromStdString(loop->velmarId), 0.0);
    }
}

double ProcessorUtilizationProviderImpl::utilizationOf(const QString& velmarId) const {
    const auto found = costs_.find(velmarId);
    if (found == costs_.end()) {
        logBackend(spdlog::level::critical, QStringLiteral("There is no capacity entry for ") + velmarId +
                                                QStringLiteral(", the default value will be used"));
        return kUnlistedModelCost;
    }
    return found->second;
}

void ProcessorUtilizationProviderImpl::removeNode(const QString& velmarId) {
    // Nothing checks that the model was added before: removing one that costs 12.5 from a total of
    // 0 leaves -12.5.
    current_ = round2(current_ - utilizationOf(velmarId));
}

void ProcessorUtilizationProviderImpl::addNode(const QString& velmarId) {
    current_ = round2(utilizationOf(velmarId) + current_);
}

void ProcessorUtilizationProviderImpl::replaceNode(const QString& oldVelmarId, const QString& newVelmarId) {
    // Rounded once, after both costs are applied: a total of 50 with a 20 model swapped for a
    // 12.35 one becomes 42.35.
    current_ = round2(utilizationOf(newVelmarId) + current_ - utilizationOf(oldVelmarId));
}

void ProcessorUtilizationProviderImpl::setNodes(const QStringList& velmarIds) {
    // Starts from zero, so the list replaces the earlier total instead of adding to it. An id that
    // occurs twice is charged twice.
    current_ = 0.0;
    for (const QString& velmarId : velmarIds) {
        current_ = round2(utilizationOf(velmarId) + current_);
    }
}

// Compared in whole percent: with the budget 76.5, a total that rounds to 76 fits and one that
// rounds to 77 does not.
bool ProcessorUtilizationProviderImpl::canAddNode(const QString& velmarId) const {
    // With a budget of 76 and a total of 60, an unlisted model gives 80 and is refused, while one
    // costing 16.4 gives 76.4, rounds to 76 and fits.
    return std::round(round2(current_ + utilizationOf(velmarId))) <= budget_;
}

bool ProcessorUtilizationProviderImpl::canReplaceNode(const QString& oldVelmarId, const QString& newVelmarId) const {
    // The old model's cost is released first, so a swap can fit where an addition would not.
    return std::round(round2(utilizationOf(newVelmarId) + current_ - utilizationOf(oldVelmarId))) <= budget_;
}

ProcessorUtilizationProvider::ProcessorUtilizationProvider(QObject* parent)
    : QObject(parent), impl_(std::make_unique<ProcessorUtilizationProviderImpl>()) {}

ProcessorUtilizationProvider::ProcessorUtilizationProvider(const std::string& profileDocument, QObject* parent)
    : QObject(parent), impl_(std::make_unique<ProcessorUtilizationProviderImpl>(profileDocument)) {}

ProcessorUtilizationProvider::~ProcessorUtilizationProvider() = default;

void ProcessorUtilizationProvider::removeNode(const QString& velmarId) {
    impl_->removeNode(velmarId);
    logTotal();
}

void ProcessorUtilizationProvider::addNode(const QString& velmarId) {
    impl_->addNode(velmarId);
    logTotal();
}

void ProcessorUtilizationProvider::replaceNode(const QString& oldVelmarId, const QString& newVelmarId) {
    impl_->replaceNode(oldVelmarId, newVelmarId);
    logTotal();
}

void ProcessorUtilizationProvider::setNodes(const QStringList& velmarIds) {
    impl_->setNodes(velmarIds);
    logTotal();
}

void ProcessorUtilizationProvider::logTotal() const {
    logBackend(spdlog::level::info, QStringLiteral("Processor Utilization: ") +
                                        QString::number(impl_->currentUtilization(), 'g', 16) + QLatin1Char('/') +
                                        QString::number(impl_->maximumUtilization(), 'g', 16));
}
