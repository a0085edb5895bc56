// Wire forms of the backup and firmware-update area.

#include "GoldenWireTable.h"

#include "BackupMessage.pb.h"
#include "BackupRequest.pb.h"
#include "BackupRestoreData.pb.h"
#include "BackupRestoreState.pb.h"
#include "SdBackupFileListResponse.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;

// Each row gives a name, a built message and its expected bytes in hex. A tag byte is the field
// number times eight plus the wire type: 08 is field 1 as a varint, 12 is field 2 with a length.
TEST(GoldenBytesBackup, WorkedExamples) {
    goldenwire::checkCases({
        {"BackupRequest is sent with dummy true, never empty", build<BackupRequest>([](auto& m) { m.set_dummy(true); }),
         "08 01"},
        {"a CRC-32 with its top bit set travels as a negative int32 in ten bytes",
         build<BackupRestoreData>([](auto& m) { m.set_crc(-1); }), "10 FF FF FF FF FF FF FF FF FF 01"},
        {"empty restore data is one chunk: numChunks 1, chunkNum 1, nothing else written",
         build<BackupRestoreData>([](auto& m) {
             // Both values are non-zero and so are written, as fields 4 and 5; fields left at
             // their default add no bytes.
             m.set_numchunks(1);
             m.set_chunknum(1);
         }),
         "20 01 28 01"},
        {"a state report with its progress", build<BackupRestoreState>([](auto& m) {
             m.set_state(BackupRestoreState::BACKUP_IN_PROGRESS);
             // 300 needs two varint bytes, low seven bits first: 44 with the continuation bit
             // gives AC, then 02, as 2 * 128 + 44 = 300.
             m.set_progresssize(300);
             m.set_progressticks(7);
         }),
         "08 02 10 AC 02 18 07"},
        {"the state enum is open: 99 survives",
         build<BackupRestoreState>([](auto& m) { m.set_state(static_cast<BackupRestoreState_State>(99)); }), "08 63"},
        {"the SD-card list keeps its records in order", build<SdBackupFileListResponse>([](auto& m) {
             m.set_dummy(true);
             // Adding "b" before "a" would expose any sorting of the records.
             m.add_record()->set_filename("b");
             m.add_record()->set_filename("a");
         }),
         "08 01 12 03 0A 01 62 12 03 0A 01 61"},
        {"the SD-card list request is member 6, an EmptyRequestMessage, in envelope member 8",
         build<VelmarMessageBVS>(
             [](auto& m) { m.mutable_backupmessage()->mutable_sdbackupfilelistrequest()->set_dummy(true); }),
         "42 04 32 02 08 01"},
    });
}

} // namespace
