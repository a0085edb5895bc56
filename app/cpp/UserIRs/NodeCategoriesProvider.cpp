/*
 * Looks a model id up in the product profile and turns a missing profile or a failed lookup into
 * an empty result plus a logged error; getNodeCategory() is a thin wrapper that replaces that
 * empty result by a number.
 */
#include "UserIRs/NodeCategoriesProvider.h"

#include <stdexcept>

#include "Logging/AppLogger.h"

NodeCategoriesProvider::NodeCategoriesProvider(INodeInfoProvider* nodeInfo, QObject* parent)
    : QObject(parent), nodeInfo_(nodeInfo) {}

// nodeInfo_ stays null here, so each lookup logs an error and finds nothing.
NodeCategoriesProvider::NodeCategoriesProvider(QObject* parent) : QObject(parent) {}

int NodeCategoriesProvider::getNodeCategory(const QString& velmarId) const {
    return static_cast<int>(findNodeCategory(velmarId).value_or(CategoryId::Unknown));
}

std::optional<CategoryId> NodeCategoriesProvider::findNodeCategory(const QString& velmarId) const {
    if (nodeInfo_ == nullptr) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::err,
                                  "No product profile to find the category of node: " + velmarId.toStdString());
        return std::nullopt;
    }
    try {
        return nodeInfo_->getNodeCategory(velmarId.toStdString());
    } catch (const std::runtime_error& error) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::err, error.what());
        return std::nullopt;
    }
}
