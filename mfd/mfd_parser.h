// The detail-tape parsers of the default printer generation (CMfdParser) and of generation 3
// (CMfdParser3): one frame walks the dump template by template and hands each document to its
// handler, which passes the records to the run's fan-out. What differs by generation is the
// data of a generation descriptor (the dispatch table first of all).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/code_page.h"
#include "mfd/mfd_cursor.h"
#include "mfd/mfd_dump_report.h"
#include "mfd/mfd_parser_state.h"
#include "writers/mfd_fan_out_seam.h"

namespace norvane {

// What a run did. Only kCompleted means every byte up to the end of the data was read.
enum class eMfdRunResult {
  kCompleted,
  kNotOpened,             // the dump could not be opened: nothing was read or sent
  kUnreadableTemplate,    // stopped at a template no handler accepts (reported in dump_mfd.txt)
  kDayTrailerMismatch,    // an "SF" file whose day trailer does not match its documents
};

struct stMfdRunStatus {
  eMfdRunResult eResult = eMfdRunResult::kCompleted;
  int64_t llOffset = 0;    // file offset of the unreadable template
  uint16_t wTemplate = 0;  // the unreadable template
  int iUnwrittenReports = 0;  // reports past the run's limit, not written
  bool bReadFailed = false;   // a read of the dump failed; what followed read as the end
};

// Templates of the frame, as the two bytes read little-endian.
enum : int {
  kMfdTemplateMF = 'M' | ('F' << 8),
  kMfdTemplateSF = 'S' | ('F' << 8),
  kMfdTemplateQV = 'Q' | ('V' << 8),
  kMfdTemplateKO = 'K' | ('O' << 8),
  kMfdTemplateErased = 0xFFFF,
};

class CMfdParserCore;
// A document handler: reads from the cursor, advances past what it consumed; 0 on success,
// 1 when it met something it cannot read.
using MfdHandler = int (CMfdParserCore::*)(CMfdCursor& cursor, int iTemplate);

// What a template between documents does.
enum class eMfdAction {
  kDocument,        // the handler of the row; a row without a handler is an unknown template
  kHeaderMF,        // default generation file header
  kHeaderSF,        // "SF": suspend the output, then as the generation's header
  kHeaderQV,        // generation 3 file header
  kEvent,           // generation 3 device event
  kConfigEvent,     // generation 3 configuration event
  kEndMarker,       // "KO": the cursor steps back onto it, the loop ends
  kErased,          // 0xFFFF: the loop ends
};

struct stMfdDispatchRow {
  int iTemplate;
  eMfdAction eAction;
  int iDocument;        // the document template the handler reads (template - 20 for 21..30)
  MfdHandler handler;   // null until the document's handler is built
  bool bKeepResult;     // false: a failure of the handler is ignored and the loop reads on
};

struct stMfdGeneration {
  const char* szName;
  const stMfdDispatchRow* pRows;
  int iRows;
  stMfdGenerationData data;
};

const stMfdGeneration& MfdDefaultGeneration();
const stMfdGeneration& MfdGeneration3();
// The row of a template, or null when the generation has none (an unknown template).
const stMfdDispatchRow* MfdFindRow(const stMfdGeneration& generation, int iTemplate);

class CMfdParserCore : public CCodePage {
 public:
  CMfdParserCore(IMfdFanOut* pFanOut, const stMfdGeneration& generation);
  virtual ~CMfdParserCore();
  CMfdParserCore(const CMfdParserCore&) = delete;
  CMfdParserCore& operator=(const CMfdParserCore&) = delete;

  // One run over the dump at szPath (in the original's path form). A nonzero flag makes the
  // document headers and reading records carry the COO, else the reduction counter.
  stMfdRunStatus ParseFile(const char* szPath, int iFlag);

  // Header version of the default generation's "MF"/"SF" header.
  int HeaderVersion() const { return m_iHeaderVersion; }
  bool bSfFile() const { return m_bSf; }
  bool bTableLayout() const { return m_bTableLayout; }
  bool bCarriesCoo() const { return m_bCarriesCoo; }
  const stMfdGeneration& Generation() const { return m_generation; }

  // A counter by meaning; 0 for one the generation does not keep.
  int32_t iCounter(eMfdCounter eCounter) const;
  void SetCounter(eMfdCounter eCounter, int32_t iValue);
  const stMfdCounters& Counters() const { return m_counters; }
  const stMfdCompanyTexts& Company() const { return m_company; }
  const stMfdNameTables& Names() const { return m_names; }

 protected:
  void ParseStream();
  // The "MF" header at the cursor (just after its two marker bytes).
  void ReadHeaderMF(CMfdCursor& cursor);
  void ReadHeaderQV(CMfdCursor& cursor);
  // The defaults the template loop starts from.
  void SetLoopDefaults();
  void Close();

  IMfdFanOut* m_pFanOut;
  const stMfdGeneration& m_generation;
  std::unique_ptr<CMfdDumpReport> m_pReport;
  CMfdCursor* m_pCursor = nullptr;
  stMfdRunStatus m_status;
  bool m_bSf = false;
  bool m_bCarriesCoo = false;
  bool m_bTableLayout = false;
  int m_iHeaderVersion = 0;
  int32_t m_iMovementDate = 0;
  stMfdCounters m_counters{};
  stMfdCompanyTexts m_company{};
  stMfdNameTables m_names{};
};

class CMfdParser : public CMfdParserCore {
 public:
  explicit CMfdParser(IMfdFanOut* pFanOut);
};

class CMfdParser3 : public CMfdParserCore {
 public:
  explicit CMfdParser3(IMfdFanOut* pFanOut);
};

// The run operations: 0 when the run completed, else 1; the status goes to pStatus when given.
// A run that did not complete leaves one line in the library log.
struct CMfdReader {
  static int iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus = nullptr);
};
struct CMfdReader3 {
  static int iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus = nullptr);
};

}  // namespace norvane
