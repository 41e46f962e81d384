// The segmented detail-tape cache: while the SpreadDownload setting is on, a copy of the day's
// detail tape kept in the printer folder ("<serial>.bin") and extended after each document, so
// that the day never has to be downloaded whole. Below firmware build 300 the copy is a
// "SFD" file the Z reduction closes into "<serial>_YYYYMMDD.bin" with the day's trailer; from
// build 300 it is the printer's own dump ("QVVVB" header, end pattern and 404 zeros). A copy
// found out of step, or one that fails its header check, is set aside as
// "<serial>_YYYYMMDD_ERROR.ERR" and a new one is started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "downloads/memory_runs_seam.h"

namespace norvane {

class CNorvaneApp;

class CMfdSpreadCache : public IMfdSpreadCache {
 public:
  CMfdSpreadCache() = default;

  // Takes the enabled flag from the owner's SpreadDownload setting.
  void Attach(CNorvaneApp* pApp) override;
  // Any value other than 0 turns the cache on; 0.
  int SetEnabled(int iEnabled) override;

  // Each: 0 when done or while the cache is off, 1 on failure (logged with its step and cause).
  int iUpdateBeforeLeituraX() override;
  int iUpdateAfterCommand() override;
  int iUpdateAfterDocument() override;
  int iUpdateAfterDocumentB() override;
  int iAdjustSpreadBinary() override;
  int iCloseDay() override;
  int iDeleteCache() override;

  // The 134-byte day trailer at the end of a closed day file: grand total (19 bytes), counters
  // (85) and date and time (15); any output may be null. 1 when the file cannot be read or
  // holds no trailer.
  static int iReadDayTrailer(const char* szFile, char* szGT, char* szCounters, char* szDateTime);

  bool bEnabled() const { return m_bEnabled != 0; }
  // The cache file's name once built (the library's path form), else "".
  const std::string& CachePath() const { return m_sCachePath; }

 private:
  struct stCounters {
    int32_t iCoo = 0;
    int32_t iCrz = 0;
  };

  int iBuildCachePath(const char* szStep);
  int iReadCounters(const char* szStep, stCounters& counters);
  // The fiscal-day data: the opening date as YYYYMMDD (digits only) and the day-state
  // character; 1 when the query fails or the date is not digits.
  int iReadDay(const char* szStep, std::string& sDate, char& cState);
  // The cache's name without ".bin", with "_", the date and the suffix.
  std::string DayName(const std::string& sDate, const char* szSuffix) const;
  // Renames the cache to its "_ERROR.ERR" name (an earlier file of that name replaced).
  int iSetAside(const char* szStep);
  int iCatchUp(const char* szStep, bool bBeforeLeituraX);

  // The first form: a COO reading appended to the cache; szEnd "0" starts it anew.
  int iFetchRange(const char* szStep, int32_t iStart, int32_t iEnd);
  // The later form: extension and restart.
  int iUpdateLaterForm(const char* szStep);
  int iExtendLaterForm(const char* szStep, int32_t iFrom, int32_t iTo);
  int iRestartLaterForm(const char* szStep, const stCounters& counters);
  // One reading of the detail tape, block by block: iType 4 (with the last document's date
  // when bWithDate) or 2; blocks longer than nMaxBlock end it with 1. With bEndPattern, a
  // block ending with the end pattern ends the reading and 404 zeros follow.
  int iRead(const char* szStep, const char* szFrom, const char* szTo, int iType, bool bWithDate,
            const char* szAux, size_t nMaxBlock, bool bEndPattern, std::string& sData);
  // Writes the working file ("<cache>.<tag>.tmp", a new file under a name no other process can
  // guess) whole.
  int iWriteWorkingFile(const char* szStep, const std::string& sData);
  void DropWorkingFile();
  int iFail(const char* szStep, const char* szCause) const;
  // On, and attached to its application object.
  bool bActive() const;

  uint32_t m_bEnabled = 0;
  int32_t m_iExpectedCoo = 999999;
  std::string m_sCachePath;
  std::string m_sHostWork;  // the working file while it exists
  std::string m_sLastDocDate;
  CNorvaneApp* m_pOwner = nullptr;
};

}  // namespace norvane
