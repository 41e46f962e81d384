// The door to the fiscal-memory readers: one reader per printer generation splits a dump into the
// record files of a folder and counts its blocks, and keeps the reduction of interest for its next
// regulatory run; the default generation's reader also reads a dump's serial number and model and
// asks the global store which Z reductions lie around given days.
#pragma once

#include <cstdint>
#include <string_view>

#include "mf/mf_generation.h"
#include "mf/mf_split_files.h"

namespace norvane {

class CMfStore;
class IMfFanOut;

class CMfReaderBase {
 public:
  // The splitter's result: 0 for a whole split, a damaged tail or a dump without its end marker,
  // 1 otherwise. Only a whole split (LastOutcome) read every record the dump had.
  int iSplit(std::string_view sDumpPath, std::string_view sFolderPath);
  // Whole blocks of the dump by the generation's counter rules; 0 for an invalid or unreadable
  // dump. A count, not a result code.
  int iCountBlocks(std::string_view sDumpPath);
  // The reduction of interest (day number, CRZ) handed to the store of the next regulatory run.
  int iSetRange(int32_t lDay, int32_t lCrz);
  // The mirror run of a store of the generation on the fan-out (not owned) over the record files
  // of the folder, the simplified flag passed on unchanged: the store's 0, or 1 when the record
  // files cannot be opened (nothing fed then, nothing deleted).
  int iRunMirror(IMfFanOut* pGenerator, std::string_view sFolder, int32_t lSimplified);

  // What the last split found (DumpMissing before any), and whether the dump was a chip image.
  eMfSplitOutcome LastOutcome() const { return m_eOutcome; }
  bool LastWasImage() const { return m_bImage; }
  // Where the whole blocks end, after the last split of a record stream or the last count (0 for
  // an invalid or unreadable dump): a dump cut there holds only whole blocks.
  int64_t WholeEnd() const { return m_llWholeEnd; }

  bool RangeSet() const { return m_bRangeSet; }
  int32_t RangeDay() const { return m_lRangeDay; }
  int32_t RangeCrz() const { return m_lRangeCrz; }

 protected:
  explicit CMfReaderBase(eMfGeneration eGen) : m_eGen(eGen) {}

 private:
  eMfGeneration m_eGen;
  eMfSplitOutcome m_eOutcome = eMfSplitOutcome::DumpMissing;
  bool m_bImage = false;
  int64_t m_llWholeEnd = 0;
  bool m_bRangeSet = false;
  int32_t m_lRangeDay = 0;
  int32_t m_lRangeCrz = 0;
};

class CMfReader : public CMfReaderBase {
 public:
  CMfReader() : CMfReaderBase(eMfGeneration::Default) {}

  // The regulatory run of a store of the generation on the fan-out (not owned) over the record
  // files of the folder, with this reader's reduction of interest when one is set: the store's
  // 0, or 1 when the record files cannot be opened (nothing fed then, nothing deleted).
  int iRun(IMfFanOut* pGenerator, std::string_view sFolder);

  // The serial number ("%20.20s") and model (at most 20 characters) of a dump of either form; 1,
  // with both unchanged, when it cannot be opened or holds no identification record.
  static int iReadSerial(std::string_view sDumpPath, char (&szSerial)[21], char (&szModel)[21]);

  // The global store of the incremental dumps: its folder (kept between calls), the queries of
  // CMfStoreBase on its record files, and the removal of "mf01.tmp" to "mf11.tmp".
  static void SetIncrementFolder(std::string_view sFolder);
  static void FindFirstReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz);
  static void FindLastReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz);
  static void iCooOfCrz(uint32_t uCrz, uint32_t& uCoo);
  static void DeleteIncrementFiles();
};

class CMfReader3 : public CMfReaderBase {
 public:
  CMfReader3() : CMfReaderBase(eMfGeneration::Gen3) {}

  int iRun(IMfFanOut* pGenerator, std::string_view sFolder);
};

class CMfReader4 : public CMfReaderBase {
 public:
  CMfReader4() : CMfReaderBase(eMfGeneration::Gen4) {}

  // The dump's path gives the date and time of E11 ("..._aaaammdd_hhmmss.MF").
  int iRun(IMfFanOut* pGenerator, std::string_view sFolder, std::string_view sDumpPath);
};

// The library-wide default-generation store of the incremental dumps, built at load without a
// fan-out. Until one is installed (test programs), a store of this module's own.
CMfStore& MfGlobalStore();
void SetMfGlobalStoreInstance(CMfStore* pStore);

}  // namespace norvane
