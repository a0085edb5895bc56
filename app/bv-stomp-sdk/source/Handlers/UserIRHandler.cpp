#include "source/Handlers/UserIRHandler.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "UserIRMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/UserIRBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/UserIRInterface.h"
#include "utility/UserIRPreProcessor/UserIRPreProcessor.h"
#include "utility/UserIRPreProcessor/UserIRScratchFiles.h"

namespace vlx {
namespace {

constexpr const char* kTag = "UserIRHandler";
// The user-IR cabinet model, whose "file" control chooses among the device's IRs.
constexpr const char* kUserIRModelId = "ACD_UserIRBVS";
constexpr const char* kFileControlId = "file";

// Code 0 raises nothing; codes without a row are logged as unhandled.
const FailureSignalEntry<UserIRInterface> kErrorSignals[] = {
    {2, &UserIRInterface::userIRLimitReached},
    {3, &UserIRInterface::moveUserIRFailed},
    {4, &UserIRInterface::removeUserIRFailed},
};

static_assert(kMaxUserIRFileBytes == UserIRPreProcessor::kMaxInputFileBytes, "the application reads what converts");

// The converted IR, or nullopt when the file cannot become one (not WAV or AIFF, empty, over
// the size or duration caps, silent, or the scratch files cannot be made). The scratch files
// are removed on every path when `scratch` goes out of scope.
std::optional<std::string> convertUserIR(const std::string& fileBytes, const std::filesystem::path& parent) {
    // Refused before anything is written to disk.
    if (fileBytes.empty() || fileBytes.size() > UserIRPreProcessor::kMaxInputFileBytes) {
        return std::nullopt;
    }
    std::unique_ptr<UserIRScratchFiles> scratch = UserIRScratchFiles::create(parent, fileBytes);
    if (!scratch) {
        VLX_LOG_ERROR("Failed to open user IR write stream.");
        return std::nullopt;
    }
    {
        UserIRPreProcessor preProcessor(scratch->inputPath(), scratch->outputPath(), UserIRHandler::kTargetSampleRate,
                                        UserIRHandler::kOutputLength, UserIRHandler::kNormalizeLevel);
        preProcessor.process();
    }
    // The pre-processor writes no output file when it cannot load or write the audio.
    std::optional<std::string> output = scratch->readOutput();
    if (!output) {
        VLX_LOG_ERROR("Failed to open user IR read stream.");
    }
    return output;
}

} // namespace

UserIRHandler::UserIRHandler(ServerComm& serverComm, CddAcdTranslator& translator, UserIRInterface& userIRInterface,
                             ModelRefs modelRefs)
    : serverComm_(serverComm), userIRInterface_(userIRInterface), modelRefs_(modelRefs), translator_(translator) {
    translator_.loadUserIrCddAcd(kUserIRModelId);
}

UserIRHandler::~UserIRHandler() {
    waitForImport();
}

bool UserIRHandler::send(std::unique_ptr<VelmarMessageBVS> envelope) {
    if (envelope) {
        logSending(kTag, envelope->userirmessage());
    }
    return serverComm_.send(std::move(envelope));
}

void UserIRHandler::setAppDataPath(std::string directory) {
    std::lock_guard<std::mutex> lock(appDataPathMutex_);
    appDataPath_ = std::move(directory);
}

bool UserIRHandler::getUserIRList() {
    return send(buildUserIRListRequest());
}

bool UserIRHandler::moveUserIR(unsigned int oldSlot, unsigned int newSlot) {
    return send(buildMoveUserIR(oldSlot, newSlot));
}

bool UserIRHandler::removeUserIR(unsigned int slot) {
    return send(buildRemoveUserIR(slot));
}

void UserIRHandler::addUserIR(std::shared_ptr<UserIRData> addition) {
    if (!addition) {
        return;
    }
    waitForImport();
    std::string directory;
    {
        std::lock_guard<std::mutex> lock(appDataPathMutex_);
        directory = appDataPath_;
    }
    importThread_ = std::thread([this, addition = std::move(addition), directory = std::move(directory)] {
        importUserIR(*addition, directory);
    });
}

void UserIRHandler::waitForImport() {
    if (importThread_.joinable()) {
        importThread_.join();
    }
}

void UserIRHandler::importUserIR(const UserIRData& addition, const std::string& directory) {
    std::optional<std::string> converted;
    try {
        std::filesystem::path parent = directory;
        if (parent.empty()) {
            parent = std::filesystem::temp_directory_path();
        }
        converted = convertUserIR(addition.irData, parent);
    } catch (const std::exception& error) {
        VLX_LOG_WARN("User IR conversion failed: %s", error.what());
        converted.reset();
    }
    if (!converted) {
        VLX_LOG_WARN("Failed to add user IR.");
        userIRInterface_.addUserIRFailed(addition.name);
        return;
    }
    send(buildAddUserIR(addition.name, *converted));
}

void UserIRHandler::populateUserIRs() {
    using nlohmann::json;
    try {
        // Only this thread stores records once the core is built, so reading and storing again
        // need no lock of their own; the catalogue swaps the pair under its exclusive lock.
        // One record each, not the whole catalogue: this runs at every connect and IR change.
        std::optional<CddData> storedDescription = translator_.controlDescription(kUserIRModelId);
        std::optional<AcdData> storedDescriptor = translator_.modelDescriptor(kUserIRModelId);
        if (!storedDescription || !storedDescriptor) {
            VLX_LOG_ERROR("Failed to populate user IRs in CDD/ACD database: no record for %s.", kUserIRModelId);
            return;
        }
        json controlDescription = *storedDescription;
        json modelDescriptor = *storedDescriptor;

        // Every entry, whatever its exists flag; index i is slot i + 1.
        json displayListItems = json::array();
        json listItems = json::array();
        for (const UserIRListEntry& entry : userIRList_) {
            displayListItems.push_back({{"name32", entry.name}, {"name8", ""}});
            listItems.push_back(entry.name);
        }
        for (json& element : controlDescription.at("ui")) {
            if (element.at("controlId") == kFileControlId) {
                element["displayListItems"] = std::move(displayListItems);
                break;
            }
        }
        for (json& parameter : modelDescriptor.at("parameters")) {
            if (parameter.at("controlId") == kFileControlId) {
                parameter["listItems"] = std::move(listItems);
                break;
            }
        }
        translator_.addCddAcdPair(std::move(controlDescription), std::move(modelDescriptor));
    } catch (const std::exception& error) {
        VLX_LOG_ERROR("Failed to populate user IRs in CDD/ACD database: %s.", error.what());
    }
}

void UserIRHandler::handleMessage(const UserIRMessage& message) {
    logReceived(kTag, message);
    UserIRInterface& userIR = userIRInterface_;
    switch (message.type_case()) {
    case UserIRMessage::kUserIRError: {
        const std::uint32_t code = message.userirerror().error();
        if (code != 0 && !emitFailureSignal(userIR, code, kErrorSignals)) {
            VLX_LOG_ERROR("Unhandled user IR error received.");
        }
        break;
    }
    case UserIRMessage::kUserIRListResponse:
        userIRList_.clear();
        for (const UserIRListRecord& record : message.userirlistresponse().record()) {
            userIRList_.push_back({record.name(), record.exists()});
        }
        populateUserIRs();
        userIR.userIRListReceived(userIRList_);
        break;
    case UserIRMessage::kUserIRAdded:
        userIRList_.push_back({message.useriradded().name(), true});
        populateUserIRs();
        userIR.userIRAdded(message.useriradded().name());
        break;
    case UserIRMessage::kMoveUserIR: {
        // Slots count from 1; a slot outside the list leaves it unchanged, the event still
        // reaches the application with the numbers as received.
        const std::uint32_t oldSlot = message.moveuserir().oldslot();
        const std::uint32_t newSlot = message.moveuserir().newslot();
        const std::size_t count = userIRList_.size();
        if (oldSlot >= 1 && oldSlot <= count && newSlot >= 1 && newSlot <= count) {
            UserIRListEntry moved = userIRList_[oldSlot - 1];
            userIRList_.erase(userIRList_.begin() + (oldSlot - 1));
            userIRList_.insert(userIRList_.begin() + (newSlot - 1), std::move(moved));
        }
        populateUserIRs();
        userIR.userIRMoved(oldSlot, newSlot);
        break;
    }
    case UserIRMessage::kRemoveUserIR: {
        const std::uint32_t slot = message.removeuserir().slot();
        if (slot >= 1 && slot <= userIRList_.size()) {
            userIRList_.erase(userIRList_.begin() + (slot - 1));
        }
        populateUserIRs();
        userIR.userIRRemoved(slot);
        break;
    }
    case UserIRMessage::kAddUserIRFailed:
        userIR.addUserIRFailed(message.adduserirfailed().irname());
        break;
    default:
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

} // namespace vlx
