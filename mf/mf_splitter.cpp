/*
 * Turns a dump into one record file per kind of block. iSplit first asks whether the dump is a
 * chip image and, if so, leaves everything to the image splitter; otherwise Split reads block
 * after block, and iSplit turns its outcome into 0 or 1 and removes the files of a failed split.
 * The outcome and the end offset stay in the object for the caller to ask about afterwards.
 */
#include "mf/mf_splitter.h"

#include <array>
#include <memory>
#include <string>

#include "frame/library_log.h"
#include "mf/mf_block_reader.h"
#include "mf/mf_image_splitter.h"
#include "mf/mf_records.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

int CMfSplitterBase::iSplit(std::string_view sDumpPath, std::string_view sFolderPath) {
  // Only the default generation accepts a path with a file name at its end; for the others the
  // text is used as it stands, so it must already end with a separator.
  const std::string sFolder = m_gen.eGen == eMfGeneration::Default ? MfSplitFolder(sFolderPath)
                                                                   : std::string(sFolderPath);
  m_llWholeEnd = 0;
  m_bImage = IsMfChipImage(m_gen.eGen, sDumpPath);
  if (m_bImage) {
    CMfImageSplitter image(m_gen.eGen);
    const int iResult = image.iSplit(sDumpPath, sFolderPath);
    m_eOutcome = image.Outcome();
    return iResult;
  }
  m_eOutcome = Split(sDumpPath, sFolder);
  if (m_eOutcome != eMfSplitOutcome::Whole) {
    LibraryLogf("MF: separa\xE7\xE3o de %.*s: %s na posi\xE7\xE3o %lld", static_cast<int>(sDumpPath.size()),
                sDumpPath.data(), MfSplitOutcomeText(m_eOutcome),
                static_cast<long long>(m_llWholeEnd));
  }
  if (m_eOutcome == eMfSplitOutcome::Whole || m_eOutcome == eMfSplitOutcome::DamagedTail ||
      m_eOutcome == eMfSplitOutcome::NoEndMarker) {
    return 0;
  }
  // Split has returned, so its stream objects are gone before their files are deleted. A missing
  // dump comes here too and takes an earlier split's files with it.
  RemoveMfRecordFiles(m_gen, sFolder);
  return 1;
}

eMfSplitOutcome CMfSplitterBase::Split(std::string_view sDumpPath, const std::string& sFolder) {
  CFileStream dump;
  if (sDumpPath.empty() || !dump.Open(sDumpPath, "rb")) return eMfSplitOutcome::DumpMissing;

  // Made new: what an earlier split left there goes first.
  RemoveMfRecordFiles(m_gen, sFolder);
  std::array<std::unique_ptr<CFileStream>, kMfRecordFiles> files;
  for (int i = 0; i < m_gen.iFiles; ++i) {
    files[i] = std::make_unique<CFileStream>();
    // The mode's x refuses an existing file, hence the removal before this loop.
    if (!files[i]->Open(sFolder + MfFileName(i), "wbx", kMfWorkingFileMode)) {
      return eMfSplitOutcome::NotCreatable;
    }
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
      if (eRead == eMfBlockRead::Marker) break;
      if (eRead == eMfBlockRead::End) {
        // Only the incremental file and the default generation's dumps may end without it.
        if (reader.HadHeader()) eOutcome = eMfSplitOutcome::NoEndMarker;
        break;
      }
      if (eRead == eMfBlockRead::Damaged) {
        eOutcome = eMfSplitOutcome::DamagedTail;
        break;
      }
      // Tested after the read, so exactly 65536 blocks followed by the end marker still pass; one
      // block more does not.
      if (iBlocks == kMaxBlocks) return eMfSplitOutcome::TooLarge;
      int iFile = -1;
      if (MfAreaAction(m_gen, block.uArea, iFile) == eMfAreaAction::Record) {
        // The record is built before ApplyMfArea runs, so it sees the counts as the earlier blocks
        // left them.
        BuildMfRecord(m_gen, iFile, block.uDay, block.uTime, block.payload, counts, sRecord);
        if (!files[iFile]->Write(sRecord.data(), sRecord.size())) {
          return eMfSplitOutcome::WriteFailed;
        }
      }
      ApplyMfArea(block.uArea, block.payload, counts);
    }
  }
  m_llWholeEnd = reader.WholeEnd();

  bool bWritten = WriteMfCountRecord(*files[kMfCountFile], counts.lArea26);
  // Close stands first in the expression so that each file is closed even after a failure.
  for (int i = 0; i < m_gen.iFiles; ++i) bWritten = files[i]->Close() && bWritten;
  return bWritten ? eOutcome : eMfSplitOutcome::WriteFailed;
}

int CMfSplitterBase::iCountBlocks(std::string_view sDumpPath) {
  return CountMfBlocks(m_gen, sDumpPath, &m_llWholeEnd);
}

}  // namespace norvane
