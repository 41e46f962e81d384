// The rollback record of a journal transaction ("temp_ctp.rbk"): the bytes a transaction is
// about to replace, the journal's length and digest before it, its digest after it, and a
// checksum. A commit mark appended to a whole record makes the transaction stand whatever the
// tag holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crypto/sha1.h"

namespace norvane {

struct stRollbackSegment {
  uint64_t qwOffset = 0;
  std::string sBytes;
};

struct stRollbackRecord {
  bool bTagged = false;   // the tag held the digest below when the transaction began
  uint64_t qwLength = 0;  // the journal's length before the transaction
  uint8_t abDigest[kSha1Size] = {};
  std::vector<stRollbackSegment> segments;
  uint8_t abNewDigest[kSha1Size] = {};  // the journal's digest once the transaction is whole
};

enum class eRollbackState {
  kInvalid,    // no record, or cut before it was whole: the journal never changed
  kPending,    // whole: the journal is whole after the transaction, or must be put back
  kCommitted,  // the transaction stands
};

constexpr char kRollbackCommitMark[] = "COMMITTD";
constexpr size_t kRollbackCommitMarkSize = sizeof kRollbackCommitMark - 1;

// The record as written before the journal changes; the commit mark goes right after it.
std::string EncodeRollbackRecord(const stRollbackRecord& record);
// Reads a record file's bytes; every length is checked against the bytes present.
eRollbackState ParseRollbackRecord(const std::string& sBytes, stRollbackRecord& record);

}  // namespace norvane
