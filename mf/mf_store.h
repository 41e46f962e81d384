// The record store of the three printer generations: reads back the record files a split left in
// a folder ("mf01.tmp" ...), area by area and record by record. One implementation driven by the
// generation table; the records are served as they stand and nothing in them is trusted here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "mf/mf_generation.h"

namespace norvane {

class CFileStream;
class IMfFanOut;
struct stLmfMonthTotal;
struct stLmfMonthTotalC;
struct stLmfPeriodTotal;
struct stLmfPeriodTotalC;

// Modes of iRead.
constexpr int kMfReadFirst = 0, kMfReadLast = 1, kMfReadNext = 2, kMfReadPrevious = 3;
constexpr uint32_t kMfCooOfAbsentCrz = 999999;
constexpr size_t kMfNames = 20, kMfNameBytes = 21;

class CMfStoreBase {
 public:
  CMfStoreBase(const CMfStoreBase&) = delete;
  CMfStoreBase& operator=(const CMfStoreBase&) = delete;
  virtual ~CMfStoreBase();

  // The folder, ending with a path separator; a file's path is the folder text and its name.
  void SetFolder(std::string_view sFolder) { m_sFolder = sFolder; }
  const std::string& Folder() const { return m_sFolder; }

  // Opens and counts the generation's record files: 0, or 1 (nothing left open) when a file the
  // generation needs cannot be opened.
  int iOpenFiles();
  // One record of an area into pBuffer (nSize bytes): 0 when read; 1 for no such record, an area
  // not accepted or not open, or a buffer smaller than the area's record (nothing read then).
  int iRead(int iArea, int iMode, void* pBuffer, size_t nSize);
  // The record at position lIndex of an area in file order (0 the first), as iRead reads it, the
  // area's cursor left there.
  int iReadAt(int iArea, int32_t lIndex, void* pBuffer, size_t nSize);
  // The area-26 count held in "mf11.tmp"; 0 when it is empty or missing.
  uint32_t iReadMf11Count();
  int iCloseFiles();
  // Deletes every record file of the generation from the folder, also those never opened.
  int iDeleteFiles();
  int iCloseAndDeleteFiles();

  // Records counted in an area's file at the last open (0 for an area not accepted).
  int32_t Count(int iArea) const;
  // The record size of an area in this generation (0 for an area not accepted).
  size_t RecordSize(int iArea) const;
  // The current-record buffer of an area, of its record size (empty for an area not accepted);
  // a run clears them all before it opens the files.
  std::span<char> Current(int iArea);
  void ClearCurrentRecords();
  // The names list of E08, emptied for each run.
  void ClearNames();

  eMfGeneration Generation() const { return m_gen.eGen; }
  // The run's fan-out (not owned); the one that takes nothing when the store was given none.
  IMfFanOut& FanOut() { return m_fanOut; }

  // The reduction of interest: the pair (day number, CRZ) whose totals go to the 60A writer.
  int iSetRange(int32_t lDay, int32_t lCrz);
  bool RangeSet() const { return m_bRangeSet; }
  int32_t RangeDay() const { return m_lRangeDay; }
  int32_t RangeCrz() const { return m_lRangeCrz; }

  // 0 when the name was reported before, 1 when it is new (stored cut to 20 characters; with the
  // list full it is not stored and still counts as new).
  int iAddName(const char* szName);

  // The Z-reduction queries, newest reduction first; the outputs stay as given when the record
  // files cannot be opened. The reduction before the day (or the day's own, for the last): COO 1
  // and CRZ 0 when none; the COO of a CRZ: 999,999 when absent.
  void FindFirstReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz);
  void FindLastReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz);
  void iCooOfCrz(uint32_t uCrz, uint32_t& uCoo);

  // "aaaammdd" of a day number into szText (9 bytes).
  static void FormatDateCompact(int32_t lDay, char* szText);
  // "hhmmss" into szText (7 bytes); hours do not wrap at 24, and 100 hours or more (a damaged
  // record) is cut to six characters and logged once per store.
  void FormatTimeCompact(uint32_t uSeconds, char* szText);
  // Where a Z reduction's fields lie in the generation (mf_feeders.cpp).
  struct stFeedLayout;

  // ---- Regulatory feeders: each reads its areas and hands its registers to the fan-out ----
  void FeedCtpIdentification();   // E01
  void FeedCtpTaxpayer();         // E02 and the user number
  void FeedCtpUsers();            // E04
  void FeedCtpGtCodings();        // E05
  void FeedCtpCurrencySymbols();  // E06
  void FeedCtpSoftwareVersions(); // E07
  void FeedCtpMfdDevices();       // E08
  void FeedCtpInterventions();    // E09 (generation 4: the extended E09 from areas 48 and 27)
  void FeedCtpDetailTapes();      // E10
  void FeedCtpReductions();       // E12 and the file period
  void FeedCtpReductionTotals();  // E13 and, for the reduction of interest, Sintegra 60A
  void FeedPafIdentification();   // R01
  void FeedPafReductions();       // R02
  void FeedPafReductionTotals();  // R03

  // ---- The fiscal-memory reading into the mirror (mf_mirror_feeders.cpp) ----
  // The mirror run on a folder: clears the current records, opens the record files (1 at once
  // when they cannot be opened: nothing fed, nothing deleted), feeds the reading, closes and
  // deletes the files; 0. The simplified flag reaches the header and the reductions unchanged.
  int iRunMirror(std::string_view sFolder, int32_t lSimplified);
  // Every section in the printer's order, each to its mirror operation and then to its XML twin.
  void MirrorLmfSections(int32_t lSimplified);
  void MirrorHeader(int32_t lSimplified);
  void MirrorRestarts();     // generation 4: the interventions of areas 48 and 27, by CRO
  void MirrorDetailTapes();
  void MirrorUsers();        // not in generation 4
  void MirrorGeneralData();
  // The daily reductions, user by user, newest first, with the month and period totals of those
  // in the fan-out's range (mf_mirror_reductions.cpp).
  void MirrorReductions(int32_t lSimplified);
  // Adds a rate code's amount to the month total and then to the period total: the code keeps
  // the first slot it finds free or holding it, from slot 6 for an ICMS code ("T...") and from
  // slot 27 otherwise; the fixed codes' slots are never taken. A slot holds its code followed by
  // zeros, as the walk writes it; a code is compared within its slot.
  void AddToTotals(int32_t lRate, const char* szCode, int64_t llAmount, stLmfMonthTotal& month,
                   stLmfPeriodTotal& period);
  void AddToTotals(int32_t lRate, const char* szCode, int64_t llAmount, stLmfMonthTotalC& month,
                   stLmfPeriodTotalC& period);

  // The unsigned big-endian value of n bytes (1 to 4; more are not read); result 1.
  static int iGetBeInt(const void* pBytes, int n, uint32_t& uValue);
  // The unsigned little-endian value of n bytes (1 to 8; more are not read).
  static void GetLeInt64(const void* pBytes, int n, uint64_t& llValue);

 protected:
  CMfStoreBase(eMfGeneration eGen, IMfFanOut* pFanOut);

  // The regulatory run on a folder: clears the current records, opens the record files (1 at
  // once when they cannot be opened: nothing fed, nothing deleted), calls the feeders in their
  // fixed order, closes and deletes the files; 0.
  int iRunRegulatory(std::string_view sFolder);
  // Generation 4 only: E11 from area 56 with the dump name's date and time, and E22.
  void FeedCtpCounters();
  void FeedCtpSbReplacementAttempts();

  // "aaaammdd" and "hhmmss" of a generation 4 dump's name.
  char m_szFileDate[9] = {};
  char m_szFileTime[7] = {};

 private:
  enum class eReader { None, Plain, FourWay, OneBased };
  eReader ReaderOf(int iArea, int& iFile) const;
  const stFeedLayout& Layout() const;
  // Adds an amount to a 64-bit sum that stops at its limit (logged).
  void AddCapped(int64_t& llSum, int64_t llAmount, const char* szWhat);
  int iReadCursor(int iArea, int iMode, int32_t lIndex, void* pBuffer, size_t nSize);
  template <class Totals>
  void AddToTotalsOf(int32_t lRate, const char* szCode, int64_t llAmount, Totals& totals);
  template <class Reduction, class Month, class Period>
  void MirrorReductionsOf(int32_t lSimplified);
  // Walks area 29 newest first until bStop(day, CRZ, COO) holds; false when the files cannot be
  // opened. The files are closed again, not deleted.
  template <typename Stop>
  bool WalkReductions(Stop bStop);

  const stMfGeneration& m_gen;
  IMfFanOut& m_fanOut;
  std::string m_sFolder;
  std::array<std::unique_ptr<CFileStream>, kMfRecordFiles> m_files;
  std::array<int32_t, kMfRecordFiles> m_counts{};
  std::array<int32_t, kMfRecordFiles> m_cursors{};
  std::array<std::string, kMfRecordFiles> m_current;
  std::array<std::array<char, kMfNameBytes>, kMfNames> m_names{};
  bool m_bRangeSet = false;
  int32_t m_lRangeDay = 0;
  int32_t m_lRangeCrz = 0;
  bool m_bTimeLogged = false;
  bool m_bSumLogged = false;
  bool m_bTotalsLogged = false;  // a rate code that found no slot in a reading's total
};

// The default generation's store also hands the serial number of every identification record it
// reads to its fan-out.
class CMfStore : public CMfStoreBase {
 public:
  explicit CMfStore(IMfFanOut* pFanOut = nullptr) : CMfStoreBase(eMfGeneration::Default, pFanOut) {}

  // The regulatory run: 0, or 1 when the record files cannot be opened.
  int iRun(std::string_view sFolder) { return iRunRegulatory(sFolder); }

  // The ECF serial number (20 characters, padded on the left) and the model (at most 20) of a
  // default-generation dump, record stream or chip image, from its first identification record.
  // 1, with both outputs unchanged, when the dump cannot be opened or holds none.
  static int iReadSerial(std::string_view sDumpPath, char (&szSerial)[21], char (&szModel)[21]);
};

class CMfStore3 : public CMfStoreBase {
 public:
  explicit CMfStore3(IMfFanOut* pFanOut = nullptr) : CMfStoreBase(eMfGeneration::Gen3, pFanOut) {}

  int iRun(std::string_view sFolder) { return iRunRegulatory(sFolder); }
};

class CMfStore4 : public CMfStoreBase {
 public:
  explicit CMfStore4(IMfFanOut* pFanOut = nullptr) : CMfStoreBase(eMfGeneration::Gen4, pFanOut) {}

  // The regulatory run, with the date and time of the dump's name for E11.
  int iRun(std::string_view sFolder, std::string_view sDumpPath) {
    SetFileDateTime(sDumpPath);
    return iRunRegulatory(sFolder);
  }
  using CMfStoreBase::FeedCtpCounters;
  using CMfStoreBase::FeedCtpSbReplacementAttempts;

  // Takes the date and time of a dump named "..._aaaammdd_hhmmss.MF": both are cleared, then
  // set only when the path's last part ends so (the extension in capitals) with a real date from
  // 2000 on and a time of the day; any other name leaves them empty, the E11 fill's blanks.
  void SetFileDateTime(std::string_view sDumpPath);
  // "aaaammdd" and "hhmmss" of the dump's name, empty when it gave none.
  const char* FileDate() const { return m_szFileDate; }
  const char* FileTime() const { return m_szFileTime; }
};

}  // namespace norvane
