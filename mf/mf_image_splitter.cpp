/*
 * Turns a chip-image dump held in memory into record files. iSplit drives the run: Split opens the
 * files and lends their pointers to SplitImage, which walks the directory, writes the records and
 * keeps the counters. An outcome other than Whole makes iSplit remove the generation's record
 * files again. IsMfChipImage uses none of this state and only probes a dump's leading bytes.
 */
#include "mf/mf_image_splitter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "frame/library_log.h"
#include "mf/mf_image.h"
#include "mf/mf_records.h"
#include "platform/file_stream.h"

namespace norvane {

namespace {

// Data of this area stays as stored, even when its entry is marked escaped.
constexpr uint32_t kAreaCooLimit = 36;

}  // namespace

int CMfImageSplitter::iSplit(std::string_view sDumpPath, std::string_view sFolderPath) {
  const std::string sFolder = MfSplitFolder(sFolderPath);
  m_eOutcome = Split(sDumpPath, sFolder);
  // Logged before the outcome is tested, so a successful split reports its cut entries too.
  if (m_iCut > 0) {
    LibraryLogf("MF: imagem %.*s: %d entradas maiores que seu espa\xE7o, cortadas",
                static_cast<int>(sDumpPath.size()), sDumpPath.data(), m_iCut);
  }
  if (m_iBeyond > 0) {
    LibraryLogf("MF: imagem %.*s: %d entradas com dados al\xE9m do fim do arquivo",
                static_cast<int>(sDumpPath.size()), sDumpPath.data(), m_iBeyond);
  }
  if (m_eOutcome == eMfSplitOutcome::Whole) return 0;
  LibraryLogf("MF: separa\xE7\xE3o da imagem %.*s: %s", static_cast<int>(sDumpPath.size()), sDumpPath.data(),
              MfSplitOutcomeText(m_eOutcome));
  RemoveMfRecordFiles(m_gen, sFolder);
  return 1;
}

eMfSplitOutcome CMfImageSplitter::Split(std::string_view sDumpPath, const std::string& sFolder) {
  CFileStream dump;
  std::string sImage;
  if (sDumpPath.empty() || !dump.Open(sDumpPath, "rb") || !ReadMfImage(dump, sImage)) {
    return eMfSplitOutcome::DumpMissing;
  }
  dump.Close();

  // Made new: what an earlier split left there goes first.
  RemoveMfRecordFiles(m_gen, sFolder);
  std::array<std::unique_ptr<CFileStream>, kMfRecordFiles> owned;
  // Borrowed from owned, which must outlive their use; places from iFiles on stay null.
  std::array<CFileStream*, kMfRecordFiles> files{};
  for (int i = 0; i < m_gen.iFiles; ++i) {
    owned[i] = std::make_unique<CFileStream>();
    files[i] = owned[i].get();
    // The "x" mode refuses an existing file, hence the removal above.
    if (!files[i]->Open(sFolder + MfFileName(i), "wbx", kMfWorkingFileMode)) {
      return eMfSplitOutcome::NotCreatable;
    }
  }
  eMfSplitOutcome eOutcome = SplitImage(sImage, files.data());
  bool bClosed = true;
  // Close stands left of && so that each file is closed even after one has failed.
  for (int i = 0; i < m_gen.iFiles; ++i) bClosed = files[i]->Close() && bClosed;
  if (eOutcome == eMfSplitOutcome::Whole && !bClosed) eOutcome = eMfSplitOutcome::WriteFailed;
  return eOutcome;
}

eMfSplitOutcome CMfImageSplitter::SplitImage(std::string_view image, CFileStream* const* files) {
  m_iEntries = m_iCut = m_iBeyond = 0;
  m_records.fill(0);
  stMfSplitCounts counts;
  std::string sData, sRecord;
  bool bWritten = true;
  m_iEntries = static_cast<int>(WalkMfImageDirectory(
      image, m_gen.eGen, [&](const stMfImageEntry& entry) {
        int iFile = -1;
        const eMfAreaAction eAction = MfAreaAction(m_gen, entry.ucType, iFile);
        // Generation 4's areas 47, 48 and 56 have no action in an image.
        if (eAction == eMfAreaAction::Skip || iFile >= 13) return true;

        const size_t nRoom = MfImageDataRoom(m_gen, entry.ucType);
        // The limit applies to the stored, still escaped length: 300 bytes with room for 200 give
        // nRaw 200 and one more cut.
        const size_t nRaw = std::min<size_t>(entry.uLength, nRoom);
        if (nRaw < entry.uLength) ++m_iCut;
        const size_t nAddress = MfImageDataAddress(entry.uOffset);
        sData.assign(nRaw, '\0');
        if (nAddress + nRaw > image.size()) ++m_iBeyond;
        // copy throws when its start lies past the end, hence this test. With a 1000-byte image,
        // address 990 and nRaw 20, ten bytes are copied and ten stay zero.
        if (nAddress < image.size()) {
          image.copy(sData.data(), std::min(nRaw, image.size() - nAddress), nAddress);
        }
        if (entry.Escaped() && entry.ucType != kAreaCooLimit) {
          sData.resize(UnescapeMfImageData(reinterpret_cast<uint8_t*>(sData.data()), nRaw));
        }
        if (eAction == eMfAreaAction::Record) {
          // Built before ApplyMfArea runs for this entry, so counts reflects earlier entries only.
          BuildMfImageRecord(m_gen, iFile, entry.usDay, entry.uTime, sData, counts, sRecord);
          if (!files[iFile]->Write(sRecord.data(), sRecord.size())) {
            // Returning false ends the walk; bWritten carries the failure out, as the walk's
            // result is the entry count.
            bWritten = false;
            return false;
          }
          ++m_records[iFile];
        }
        ApplyMfArea(entry.ucType, sData, counts);
        return true;
      }));
  if (!bWritten) return eMfSplitOutcome::WriteFailed;
  // Written last because lArea26 is final only after the whole walk.
  if (!WriteMfCountRecord(*files[kMfCountFile], counts.lArea26)) {
    return eMfSplitOutcome::WriteFailed;
  }
  return eMfSplitOutcome::Whole;
}

bool IsMfChipImage(eMfGeneration eGen, std::string_view sDumpPath) {
  CFileStream dump;
  if (sDumpPath.empty() || !dump.Open(sDumpPath, "rb")) return false;
  if (eGen == eMfGeneration::Gen4) {
    if (!dump.Seek(static_cast<int64_t>(kMfDumpHeaderBytes) - 1, SEEK_SET)) return false;
    uint8_t uc = 0;
    // Compares with the character '6', not the number 6.
    return dump.Read(&uc, 1) == 1 && uc == '6';
  }
  uint8_t first[4];
  if (dump.Read(first, 4) != 4) return false;
  const std::string_view s(reinterpret_cast<const char*>(first), 4);
  return s == std::string_view("\xFF\xFF\xFF\xFF", 4) ||
         s == std::string_view("\x01\x02\x04\x08", 4);
}

}  // namespace norvane
