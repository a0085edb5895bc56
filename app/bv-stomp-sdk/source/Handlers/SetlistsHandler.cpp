#include "source/Handlers/SetlistsHandler.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include "SetlistMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/SetlistsInterface.h"

namespace vlx {
namespace {

// Received messages and sent ones are logged under different tags.
constexpr const char* kReceiveTag = "SetlistsHandler";
constexpr const char* kSendTag = "SetlistHandler";

const FailureSignalEntry<SetlistsInterface> kErrorSignals[] = {
    {1, &SetlistsInterface::addSetlistFailed},     {2, &SetlistsInterface::moveSetlistFailed},
    {3, &SetlistsInterface::removeSetlistFailed},  {4, &SetlistsInterface::renameSetlistFailed},
    {5, &SetlistsInterface::addSetlistSongFailed}, {6, &SetlistsInterface::moveSetlistSongFailed},
    {7, &SetlistsInterface::removeSetlistSongFailed},
};

} // namespace

SetlistsHandler::SetlistsHandler(ServerComm& serverComm, SetlistsInterface& setlistsInterface, ModelRefs modelRefs)
    : serverComm_(serverComm), setlistsInterface_(setlistsInterface), modelRefs_(modelRefs) {}

bool SetlistsHandler::send(std::unique_ptr<VelmarMessageBVS> envelope) {
    if (envelope) {
        logSending(kSendTag, envelope->setlistmessage());
    }
    return serverComm_.send(std::move(envelope));
}

void SetlistsHandler::handleMessage(const SetlistMessage& message) {
    logReceived(kReceiveTag, message);
    SetlistsInterface& setlists = setlistsInterface_;
    switch (message.type_case()) {
    case SetlistMessage::kSetlistError:
        emitFailureSignal(setlists, message.setlisterror().error(), kErrorSignals);
        break;
    case SetlistMessage::kSetlistListResponse: {
        // An entry's place in the list is its slot; the entry's own slot number stays 0.
        SetlistList list;
        for (const SetlistListRecord& record : message.setlistlistresponse().record()) {
            SetlistListEntry entry;
            entry.setlistName = record.setlistname();
            list.push_back(std::move(entry));
        }
        setlists.setlistListReceived(list);
        break;
    }
    case SetlistMessage::kSetlistAdded:
        setlists.setlistAdded(message.setlistadded().setlistname());
        break;
    case SetlistMessage::kSetlistChanged: {
        SetlistChangedList list;
        for (const SetlistChangedRecord& record : message.setlistchanged().record()) {
            list.push_back({record.setlistslot(), record.setlistname()});
        }
        setlists.setlistChanged(list);
        break;
    }
    case SetlistMessage::kSetlistMoved:
        setlists.setlistMoved(message.setlistmoved().oldsetlistslot(), message.setlistmoved().newsetlistslot());
        break;
    case SetlistMessage::kSetlistRemoved:
        setlists.setlistRemoved(message.setlistremoved().setlistslot());
        break;
    case SetlistMessage::kSetlistSongListResponse: {
        const SetlistSongListResponse& response = message.setlistsonglistresponse();
        SetlistSongList list;
        for (const SetlistSongListRecord& record : response.record()) {
            SetlistSongListEntry entry;
            entry.songSlot = record.songslot();
            list.push_back(entry);
        }
        setlists.setlistSongListReceived(response.setlistslot(), list);
        break;
    }
    case SetlistMessage::kSetlistSongAdded:
        setlists.setlistSongAdded(message.setlistsongadded().setlistslot(), message.setlistsongadded().songslot());
        break;
    case SetlistMessage::kSetlistSongChanged: {
        SetlistSongChangedList list;
        for (const SetlistSongChangedRecord& record : message.setlistsongchanged().record()) {
            SetlistSongChangedListEntry entry;
            entry.setlistSlot = record.setlistslot();
            entry.setlistSongSlot = record.setlistsongslot();
            entry.songSlot = record.songslot();
            list.push_back(entry);
        }
        setlists.setlistSongChanged(list);
        break;
    }
    case SetlistMessage::kSetlistSongMoved: {
        const SetlistSongMoved& moved = message.setlistsongmoved();
        setlists.setlistSongMoved(moved.setlistslot(), moved.oldsetlistsongslot(), moved.newsetlistsongslot());
        break;
    }
    case SetlistMessage::kSetlistSongRemoved: {
        SetlistSongRemovedList list;
        for (const SetlistSongRemovedRecord& record : message.setlistsongremoved().record()) {
            list.push_back({record.setlistslot(), record.setlistsongslot()});
        }
        setlists.setlistSongRemoved(list);
        break;
    }
    default:
        // Request kinds sent by the device and an empty container.
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

} // namespace vlx
