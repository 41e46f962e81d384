#include "mf/mf_splitter.h"

#include <array>
#include <memory>
#include <string>

#include "frame/library_log.h"
#include "mf/mf_block_reader.h"
#include "mf/mf_records.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

const char* OutcomeText(eMfSplitOutcome e) {
  switch (e) {
    case eMfSplitOutcome::Whole: return "whole";
    case eMfSplitOutcome::DamagedTail: return "damaged tail";
    case eMfSplitOutcome::TooLarge: return "too large";
    case eMfSplitOutcome::DumpMissing: return "dump missing or unreadable";
    case eMfSplitOutcome::NotCreatable: return "record files not creatable";
    case eMfSplitOutcome::WriteFailed: return "write failed";
  }
  return "?";
}

// The default generation's folder: the path cut after its last separator of either kind.
std::string DefaultFolder(std::string_view sPath) {
  const size_t n = sPath.find_last_of("\\/");
  return std::string(n == std::string_view::npos ? sPath : sPath.substr(0, n + 1));
}

void RemoveRecordFiles(const stMfGeneration& gen, const std::string& sFolder) {
  for (int i = 0; i < gen.iFiles; ++i) {
    const std::string sHost = HostPath(sFolder + MfFileName(i));
    if (Env()->Exists(sHost)) Env()->DeleteFile(sHost);
  }
}

}  // namespace

int CMfSplitterBase::iSplit(std::string_view sDumpPath, std::string_view sFolderPath) {
  const std::string sFolder = m_gen.eGen == eMfGeneration::Default ? DefaultFolder(sFolderPath)
                                                                   : std::string(sFolderPath);
  m_llWholeEnd = 0;
  m_eOutcome = Split(sDumpPath, sFolder);
  if (m_eOutcome != eMfSplitOutcome::Whole) {
    LibraryLogf("MF split of %.*s: %s at offset %lld", static_cast<int>(sDumpPath.size()),
                sDumpPath.data(), OutcomeText(m_eOutcome),
                static_cast<long long>(m_llWholeEnd));
  }
  if (m_eOutcome == eMfSplitOutcome::Whole || m_eOutcome == eMfSplitOutcome::DamagedTail) {
    return 0;
  }
  RemoveRecordFiles(m_gen, sFolder);
  return 1;
}

eMfSplitOutcome CMfSplitterBase::Split(std::string_view sDumpPath, const std::string& sFolder) {
  CFileStream dump;
  if (sDumpPath.empty() || !dump.Open(sDumpPath, "rb")) return eMfSplitOutcome::DumpMissing;

  std::array<std::unique_ptr<CFileStream>, kMfRecordFiles> files;
  for (int i = 0; i < m_gen.iFiles; ++i) {
    files[i] = std::make_unique<CFileStream>();
    if (!files[i]->Open(sFolder + MfFileName(i), "wb")) return eMfSplitOutcome::NotCreatable;
  }

  eMfSplitOutcome eOutcome = eMfSplitOutcome::Whole;
  stMfSplitCounts counts;
  CMfBlockReader reader(dump, m_gen);
  std::string sRecord;
  if (!reader.Start()) {
    eOutcome = eMfSplitOutcome::DamagedTail;
  } else {
    stMfBlock block;
    for (int iBlocks = 0;; ++iBlocks) {
      const eMfBlockRead eRead = reader.Next(block);
      if (eRead == eMfBlockRead::Marker || eRead == eMfBlockRead::End) break;
      if (eRead == eMfBlockRead::Damaged) {
        eOutcome = eMfSplitOutcome::DamagedTail;
        break;
      }
      if (iBlocks == kMaxBlocks) return eMfSplitOutcome::TooLarge;
      int iFile = -1;
      if (MfAreaAction(m_gen, block.uArea, iFile) == eMfAreaAction::Record) {
        BuildMfRecord(m_gen, iFile, block.uDay, block.uTime, block.payload, counts, sRecord);
        if (!files[iFile]->Write(sRecord.data(), sRecord.size())) {
          return eMfSplitOutcome::WriteFailed;
        }
      }
      ApplyMfArea(block.uArea, block.payload, counts);
    }
  }
  m_llWholeEnd = reader.WholeEnd();

  const uint32_t uCount = static_cast<uint32_t>(counts.lArea26);
  const unsigned char count[4] = {static_cast<unsigned char>(uCount),
                                  static_cast<unsigned char>(uCount >> 8),
                                  static_cast<unsigned char>(uCount >> 16),
                                  static_cast<unsigned char>(uCount >> 24)};
  bool bWritten = files[kMfCountFile]->Write(count, sizeof count);
  for (int i = 0; i < m_gen.iFiles; ++i) bWritten = files[i]->Close() && bWritten;
  return bWritten ? eOutcome : eMfSplitOutcome::WriteFailed;
}

int CMfSplitterBase::iCountBlocks(std::string_view sDumpPath) {
  return CountMfBlocks(m_gen, sDumpPath, &m_llWholeEnd);
}

}  // namespace norvane
