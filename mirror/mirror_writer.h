// The text mirror of one generation run: every detail-tape document and fiscal-memory reading
// rendered line by line, as the printer printed it, into "<prefix>_ESP.txt". The file generator
// owns one writer per run and calls its renderers from its mirror record operations, passing the
// layout with each call (a renderer named for a layout keeps that layout whatever the run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mirror/mirror_blocks.h"
#include "mirror/mirror_layout.h"
#include "mirror/mirror_text.h"
#include "writers/writer_output.h"

namespace norvane {

class CMirrorWriter {
 public:
  static constexpr size_t kMirrorPathSize = 1024;
  static constexpr size_t kMirrorLineSize = 58;       // 57 characters and the terminator
  static constexpr size_t kMirrorTextSize = 20480;
  static constexpr uint32_t kFlushThreshold = 19456;  // a flush comes before an append past this
  // The file is written as "<mirror>.<tag>.tmp" (a tag no other process can guess), held open
  // for the run, until the last flush commits it.
  static constexpr const char* kTempSuffix = ".tmp";
  static constexpr unsigned kMirrorPerms = 0644;

  CMirrorWriter();
  ~CMirrorWriter();
  CMirrorWriter(const CMirrorWriter&) = delete;
  CMirrorWriter& operator=(const CMirrorWriter&) = delete;

  // --- Text buffer and file ---

  // Empties the text buffer (the buffer is part of the object, so nothing can fail).
  void AllocMirrorBuffer();
  // Drops what is still buffered; nothing is written.
  void FreeMirrorBuffer();
  // Creates the file empty (under its temporary name, held open) and keeps its path: 0 created,
  // 1 not. A file under the final name stays as it is until the run commits.
  int iCreateMirrorFile(const char* szPath);
  // Appends one line (cut to 57 characters) and its line feed, flushing first once more than
  // the threshold is buffered. After a failed flush the run's mirror is lost: lines only fill
  // the buffer; the rest are dropped and counted.
  void AppendLine(const char* szLine);
  // Empties the buffer into the file. bFinal marks the run's last flush: with nothing ever
  // appended it writes the no-movement text, and when every rendered line is in the file it
  // commits it (renamed into place, or staged with the run's other outputs); a mirror missing
  // any line is removed, never named. True when the file was written (and, at the last
  // flush, committed).
  bool FlushMirror(bool bFinal = false);
  // True once the last flush committed a file holding every rendered line.
  bool bMirrorComplete() const;

  const char* MirrorPath() const { return szMirrorPath; }
  uint32_t MirrorLength() const { return uMirrorLength; }
  const char* MirrorText() const { return szMirrorText; }
  uint32_t DroppedLines() const { return m_uDroppedLines; }
  // Host path of the file while it is being written.
  std::string MirrorTempHostPath() const { return m_output.TempHostPath(); }

  // --- Shared helpers ---

  // Centre szText on 56 (CenterText) or 57 (CenterTextC) columns with the first character of
  // szFill (a blank when it is empty) into szOut, cut to nOutSize - 1 characters.
  static void CenterText(const char* szText, char* szOut, size_t nOutSize, const char* szFill);
  static void CenterTextC(const char* szText, char* szOut, size_t nOutSize, const char* szFill);
  // "DD/MM/YYYY" of a day number from 2000-01-01 (at least 11 bytes).
  static void FormatDate(int32_t iDay, char* szOut, size_t nOutSize);
  // "HH:MM:SS" of seconds of the day (at least 9 bytes).
  static void FormatTime(int32_t iSeconds, char* szOut, size_t nOutSize);

  // --- Document frame ---

  void RenderDocHeaderA(int32_t iType, const stMirrorDocIdA* pId, const stMirrorConsumer* pConsumer,
                        const stMirrorCountersA* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const char* szHeaderText);
  void RenderDocHeaderB(int32_t iType, const stMirrorDocIdB* pId, const stMirrorConsumer* pConsumer,
                        const stMirrorCountersBC* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const char* szHeaderText);
  void RenderDocHeaderC(int32_t iType, const stMirrorDocIdC* pId,
                        const stMirrorConsumerC* pConsumer, const stMirrorCountersBC* pCounters,
                        int32_t iDay, int32_t iSeconds, int32_t iDaylight,
                        const char* szHeaderText);
  void RenderConsumerA(const stMirrorConsumer* pConsumer);
  void RenderConsumerB(const stMirrorConsumer* pConsumer);
  void RenderConsumerC(const stMirrorConsumerC* pConsumer);
  void RenderDocFooterA(int32_t iType, const stMirrorFooterId* pId,
                        const stMirrorConsumer* pConsumer, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const char* szOperator, const char* szDocCode,
                        const char* szGrandTotal);
  void RenderDocFooterB(int32_t iType, const stMirrorFooterId* pId,
                        const stMirrorConsumer* pConsumer, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const char* szOperator, const char* szDocCode,
                        const char* szGrandTotal);
  void RenderDocFooterC(int32_t iType, const stMirrorFooterId* pId,
                        const stMirrorConsumerC* pConsumer, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const char* szOperator, const char* szDocCode,
                        const char* szGrandTotal);

 private:
  // The argument blocks of the three layouts, read once into one shape.
  struct stDocIdView {
    std::string_view asCompanyLine[5];
    int iCompanyLines = 0;
    std::string_view sCnpj, sIe, sIm;
    int32_t iFirstCoo = 0;
    int32_t iLastCoo = 0;
    int32_t iIdLineMode = 0;
  };
  struct stConsumerView {
    bool bBareIdLabels = false;
    std::string_view sId, sName, sAddress, sAddress2;
  };
  struct stCountersView {
    int32_t iCoo = 0, iCcf = 0, iGnf = 0, iGrg = 0, iCer = 0, iCdc = 0, iCfc = 0, iNfc = 0;
  };
  struct stFooterIdView {
    std::string_view sModel, sBrand, sEcfType, sEcfNumber, sStoreNumber, sSerial;
    int8_t cVersionMajor = 0, cVersionMinor = 0, cVersionRelease = 0;
  };
  // The document's date and its time, with "V" in summer time.
  struct stStamp {
    std::string sDate, sTime;
  };

  template <typename tDocId>
  static stDocIdView DocIdView(const tDocId* pId);
  template <typename tConsumer>
  static stConsumerView ConsumerView(const tConsumer* pConsumer);
  template <typename tCounters>
  static stCountersView CountersView(const tCounters* pCounters);
  static stFooterIdView FooterIdView(const stMirrorFooterId* pId);
  static stStamp StampOf(int32_t iDay, int32_t iSeconds, int32_t iDaylight);

  // Buffer and file.
  bool bAppendToBuffer(std::string_view sLine);

  // Lines in the line buffer.
  CMirrorLine NewLine();
  void AppendFormed();
  void AppendBlankLine(const stMirrorLayout& layout);
  void AppendRule(const stMirrorLayout& layout);
  void AppendCentred(const stMirrorLayout& layout, std::string_view sText);
  void AppendPadded(const stMirrorLayout& layout, std::string_view sLabel, std::string_view sText);

  // Document frame in a given layout.
  void RenderDocHeader(const stMirrorLayout& layout, int32_t iType, const stDocIdView& id,
                       const stConsumerView& consumer, const stCountersView& counters,
                       const stStamp& stamp, const char* szHeaderText);
  void RenderIdLines(const stMirrorLayout& layout, const stDocIdView& id);
  void RenderIdLinesCentred(const stMirrorLayout& layout, const stDocIdView& id,
                            const stConsumerView& consumer);
  void RenderIssueLine(const stMirrorLayout& layout, const stDocIdView& id);
  void RenderCooLine(const stMirrorLayout& layout, const stStamp& stamp,
                     const stCountersView& counters, eMirrorCounter eSecond);
  void RenderConsumer(const stMirrorLayout& layout, const stConsumerView& consumer);
  void RenderDocFooter(const stMirrorLayout& layout, int32_t iType, const stFooterIdView& id,
                       const stConsumerView& consumer, const stStamp& stamp,
                       const char* szOperator, const char* szDocCode, const char* szGrandTotal);
  void RenderCodeLine(const stMirrorLayout& layout, int32_t iType, const char* szDocCode);
  void RenderFooterIdA(const stMirrorLayout& layout, const stFooterIdView& id,
                       const stStamp& stamp, std::string_view sOperator,
                       std::string_view sGrandTotal);
  void RenderIdentificationFlow(const stMirrorLayout& layout, const stFooterIdView& id,
                                const stStamp& stamp, std::string_view sOperator,
                                std::string_view sGrandTotal);

  char szMirrorPath[kMirrorPathSize];
  CWriterStatus m_status;
  CWriterOutput m_output{m_status};  // the file under its temporary name
  char szMirrorLine[kMirrorLineSize];
  uint32_t uMirrorLength = 0;
  char szMirrorText[kMirrorTextSize];

  bool m_bFileCreated = false;
  bool m_bStopped = false;   // a flush failed: appends no longer try the file
  bool m_bFinished = false;  // the run's last flush was made
  bool m_bAnyLine = false;   // a line was appended in this run
  bool m_bComplete = false;
  uint32_t m_uDroppedLines = 0;
};

}  // namespace norvane
