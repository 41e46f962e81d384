// The application object: everything that lives between two calls, the frame every exported
// call passes through (begin, end, closing log lines) and the status of the last call.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "downloads/memory_runs_seam.h"
#include "frame/code_page.h"
#include "frame/log_file.h"
#include "frame/param_validator.h"
#include "frame/settings.h"
#include "frame/status.h"
#include "frame/symbol_state.h"
#include "journal/journal_seam.h"
#include "link/command.h"
#include "link/serial_link.h"
#include "operations/printer_cache.h"
#include "operations/ticket_settlement.h"
#include "qrt/qrt_classic_records.h"
#include "qrt/qrt_document_state.h"

namespace norvane {

class CFileStream;
struct stKorvaPaths;
struct stPaymentTableFile;
struct stCallFlow;
struct stReductionJournal;

constexpr size_t kLogLineSize = 5012;
constexpr size_t kFolderTextSize = 1025;

class CNorvaneApp {
 public:
  // The load sequence; no printer input or output happens here.
  CNorvaneApp();
  // The unload sequence.
  virtual ~CNorvaneApp();
  CNorvaneApp(const CNorvaneApp&) = delete;
  CNorvaneApp& operator=(const CNorvaneApp&) = delete;

  // ---- Call frame ----
  // Begin step; 0 lets the operation run, anything else is the call's result.
  int iBeginOperation(int iFull);
  int iEndCommand();
  void LogOperationEnd(int iResult);
  int iReopenPortForCommand();
  void SetWindowHandle(uintptr_t hHandle) { hWindow = hHandle; }
  void RefreshWindow();

  // Wrapper lines: "HLI <name>", then lines formatted into szLogLine (never past its size).
  void LogCallName(const char* szCanonicalName);
  void LogFormatted(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  void VLogFormatted(const char* szFormat, va_list args);
  void LogText(const char* szText);
  uint8_t LogMode() const { return static_cast<uint8_t>(stSettings_.cLog); }

  // ---- Status record ----
  void SetCommandStatus(int32_t iLinkResult, const stReplyWords& reply);
  void SetStatusAll(const stStatusValues& values);
  void SetStatusWords(const stStatusWords& words);
  void SetReturnCode(int32_t iReturnCode);
  void GetStatus(int32_t& iLinkResult, int32_t& iPrinterStatus, int32_t& iFiscalStatus,
                 int32_t& iReturnCode) const;
  const stLastStatus& LastStatus() const { return stLastStatus_; }
  // Puts back a record kept before a step whose outcome the call does not report.
  void RestoreStatus(const stLastStatus& kept) { stLastStatus_ = kept; }
  // Runs a step whose outcome the call does not report (a query whose answer only sets a
  // flag): the record, and whether this call has written it, come out as they went in, so a
  // failure met later is recorded as the call's own. The step's result.
  template <class Step>
  int iUnreported(Step step) {
    const stLastStatus kept = stLastStatus_;
    const uint32_t dwWrites = dwStatusWrites;
    const int iResult = step();
    stLastStatus_ = kept;
    dwStatusWrites = dwWrites;
    return iResult;
  }
  // Whether this call has written the status record so far (its own failure, or a command's
  // outcome), as against what earlier calls left there.
  bool bStatusWrittenInCall() const { return dwStatusWrites != dwCallStartWrites; }
  // The argument that the cause line of the recorded parameter error names, where the code
  // is shared by several arguments (0x0B08: either dump of a files run); until the next write.
  void NoteRefusedArgument(int32_t iArgument) { iRefusedArgument_ = iArgument; }
  // The start of an exported call: the previous call's parameter error goes, unless the call
  // reports the status record (bKeepRecord); from here on the record's writes are this call's.
  void StartCallRecord(bool bKeepRecord);
  // One line with the cause of a failed call (iResult not 0), at most once per call: the
  // argument this call refused, or the link failure it met, whether recorded or not. A call
  // that recorded a printer return code, or nothing of its own, leaves the cause to its lines.
  void LogFailureCause(int iResult);
  // The end of a call that records its own outcome: when a path it needed was refused for its
  // root, the parameter error becomes kParamRootRefused, the other four values 0 as well when
  // the call failed without a command sent (what it met there, a port it could not map, was
  // the root's doing).
  void RecordRootRefusal(int iResult);
  // The frame's marks: the begin step succeeded (what it recorded is not a cause), and the
  // operation returned (what comes after it is not a cause either).
  void MarkCauseBaseline();
  void NoteOperationEnd();

  // ---- Settings, folders, marker and event log ----
  void LoadSettings(stSettings& settings);
  // 1 when the file was read (source 1); else 0, source 0, and pLines, when given, gets the
  // line saying why a file that stands there was passed over. pLines also gets the lines naming
  // the copies of elements that were not read.
  int iReadSettingsXml(stSettings& settings, std::vector<std::string>* pLines = nullptr);
  void ReadSettingsRegistry(stSettings& settings);
  // Rewrites the file's element of one item (0: every item, and the version, the load's
  // rewrite); unchanged elements are not written, and the file is replaced atomically. 0, or 1
  // with a line saying why when the file cannot be saved.
  int WriteSettingsXml(const stSettings& settings, int iItem);
  void WriteRegistrySetting(const stSettings& settings, int iItem);
  void LogSettings();
  int iSaveSetting(int iItem);
  int iRegGetValue(const char* szName, char* szOut, size_t nOutSize, int iKind);
  int iRegSetValue(const char* szName, const char* szText, int iKind);
  int iSetSpreadDownload(int iValue);
  int iSetSintegraAuto(int iValue);
  int iSetEad(int iValue);
  int iSetCat52Auto(int iValue);
  int iSetRjSser16Auto(int iValue);
  int iSetCupomManiaMessage(int iValue);
  int iSetMinasLegalMessage(int iValue);
  int iSetPafEcfAuto(int iValue);
  int iSetEmulaCmc7(int iValue);
  int iAdjustSpreadBinary();
  // Points the journal at the printer's folders (working folders from the serial number);
  // 0, or the failure that leaves it pending. The serial number asked on the way is not the
  // calling step's outcome: the status record stays as it was (a setting's save).
  int iPointJournalAtPrinterFolders();
  int iCheckDataPath();
  int iGetDataPath(char* szOut, size_t nSize);
  // The log folder under \CF\ made (0700) from a caller's name, written back; where it cannot
  // be made, the data folder. 1 when the name leaves the root (the data folder written back).
  int iPrepareLogFolder(char* szFolder, size_t nSize);
  int iBuildPrinterPath();
  int iCreatePaths(const char* szSerial, stKorvaPaths* pstKorvaPaths);
  int iGetPaths(stKorvaPaths* pstKorvaPaths);
  int iResolveFileName(char* szOut, size_t nSize, const char* szName, int bFlag);
  int iWriteProcessMarker(int iState, const char* szLine);
  // The COO the printer gave the withdrawal's or change float's voucher: kept, and written into
  // the active marker so that a recovery after a restart cancels that voucher only.
  void RecordCashVoucherCoo(int32_t iCoo);
  int iReadProcessState();
  int iReplayProcessMarker();
  void DeleteProcessMarker();
  int iCheckEventLog();
  int iWriteEventLog();
  // Gives the printer link's frame log a folder and a level.
  void SetLinkLogFolder(const char* szFolder, uint8_t bMode);
  // The log set-up of the log exports; 0, or 1 for a mode other than 0, 1, 2, 1000, 2000, or
  // for a folder that leaves the root (the log then stays as it was).
  int iSetupLog(const char* szFolder, int iMode, bool bPrepareFolder, const char* szBannerName);

  // ---- Printer operations the frame calls (virtual: tests stand in for the printer) ----
  // Opens the printer port (8 data bits, parity letter, stop bits as given); a failure is
  // recorded and returned.
  virtual int iOpenPort(int iPort, int iSpeed, const char* szParity, int iDataBits,
                        int iStopBits);
  // Closes it; a failure (3: not open) is recorded and returned. The numeric firmware build
  // becomes unknown again.
  virtual int iClosePort();
  // The printer family (1 to 4) from the serial number into *piFamily; 0, or the query's
  // failure with *piFamily left alone.
  int iGetPrinterFamily(int32_t* piFamily);
  // Line spacing (7/10): mode 1 sends option 0001, any other 0000.
  virtual int iConfigEspacoEntreLinhas(const char* szSpacing, int iMode);
  // Automatic Z-reduction state (6/40) and daylight saving (6/28): 1 when on.
  virtual int iObterEstadoReducaoZAutomatica(int* piState);
  int iObterEstadoHorarioVerao(int* piState);
  // Paper cut after each document (6/27): 1 when on.
  int iObterEstadoCortePapel(int* piState);
  // Automatic Z reduction on or off (3/10); saves RZ_Automatica once the printer took it.
  virtual int iConfigReducaoZAutomatica(int iFlag);
  virtual int iCancelarComprovante();
  // The recovery of a withdrawal or change float cut short: the voucher it opened is cancelled
  // only while the printer shows it open; anything else is left as it is. 0 when nothing is
  // left to recover, 1 while the printer does not tell.
  int iRecoverCashVoucher();
  // The printer's serial number (at least 21 bytes), leading blanks removed.
  virtual int iObterNumeroSerie(char* szSerial);
  // The printer's command log (271 bytes) and its size as three digits (4 bytes).
  virtual int iObterLogComandos(char* szLog, char* szSize);
  virtual int iImprimirLinhaEX(const char* szLine);

  // ---- Connection (operations/connection.cpp) ----
  // iClosePort, then the outcome (0 included) recorded; 1 when it was not 0.
  int iClosePortAndRecord();
  // The printer line: 0, or the link's code 8, 25 or 26.
  int iGetLineState();
  // Opens the port and sends the status command: 0 when the printer answered, else 1 (a port
  // that opened stays open, its record the status command's link result).
  int iOpenPortAndProbe(int iSpeed, int iPort, int iDataBits, const char* szParity,
                        int iStopBits);
  // Full detection (the stored port and speed first, then every speed and port; the winner is
  // saved) and quick detection (ports 1 to 6 at 115200 and 38400; nothing saved). 0 with the
  // speed and port written as decimal text (buffers of at least 8 bytes), else 1.
  int iAutoDetectPort(char* szSpeed, char* szPort);
  int iAutoDetectPortQuick(char* szSpeed, char* szPort);
  int iAutoDetectAndConnect();
  int iAutoOpenIfEnabled();
  // Enters the open-and-close-per-command mode (port 0xFFFF: found by detection).
  int iSetPerCommandPort(int32_t iSpeed, uint16_t wPort);
  // Keeps the printer's identification text after a connection; 0 or the query's failure.
  int iCachePrinterId();
  // Decides whether the post-command pair is needed; 0 or the failing query's result.
  int iPostConnectCheck();
  void SaveReturnCode() { iSavedReturnCode = stLastStatus_.iReturnCode; }
  void RestoreReturnCode() { stLastStatus_.iReturnCode = iSavedReturnCode; }
  // What the serial exports run around the connection operations.
  int iSerialOpenPerCommand(int iSpeed, int iPort);
  int iSerialOpenPort(int iSpeed, int iPort);
  int iSerialOpenDetected(char* szSpeed, char* szPort, bool bQuick);

  // ---- Identity (operations/identity.cpp) ----
  int iObterDadosUsuario(char* szOut);
  int iObterNumeroUsuario(char* szOut);
  int iObterClicheUsuario(char* szOut);
  int iObterClicheUsuarioEX(char* szOut);
  int iObterNumeroECFLoja(char* szOut);
  int iObterDadosImpressora(char* szOut);
  // The three-character build (4 bytes) and the DS-key capability, read once per load.
  int iGetFirmwareBuild(char* szBuild, int* piDsKeySupport);
  // The signed DS-key block (1281 bytes).
  int iGetDSKey(char* szOut);

  // ---- Clock, day, currency, decimals, ISS discount (operations/clock_queries.cpp) ----
  int iObterHoraRelogio(char* szOut);
  int iObterDataHoraJornada(char* szOut);
  int iObterSimboloMoeda(char* szOut);
  int iObterCasasDecimais(char* szOut);
  int iObterDescontoIss(char* szOut);
  // The printer's date as YYYYMMDD (9 bytes) and time as HHMMSS (7 bytes).
  int iGetPrinterDateTime(char* szDate, char* szTime);

  // ---- Counters, status words, document state (operations/counters_status.cpp) ----
  int iObterCasasDecimaisVenda(char* szOut);
  int iObterContadores(char* szOut);
  int iObterEstadoImpressora(char* szOut);
  int iObterEstadoImpressoraEX(char* szPrinterBits, char* szFiscalBits, char* szReturnCode);
  int iRefreshFirmwareBuild();
  int iObterGT(char* szOut);
  int iObterEstadoCupom(char* szOut);
  int iCheckSerialLine(int* piPresent);

  // ---- Model, generation, national code (operations/model_generation.cpp) ----
  int iGetPrinterModel(char* szOut);
  int iGetModelGeneration();
  int iObterCodigoNacionalECF(char* szCode, char* szFileName);
  int iObterTemposOperacionais(char* szOut);
  int iObterCodigoGT(char* szOut);

  // ---- Tax-rate tables and fiscal totals (operations/tax_tables.cpp) ----
  int iObterTabelaAliquotas(char* szOut);
  // Each output may be null: the table (533 bytes), the ICMS and ISS sums (18 bytes each).
  int iObterTabelaAliquotasCupom(char* szTable, char* szIcms, char* szIss);
  int iObterValoresCupom(char* szOut);
  int iObterVendaLiquidaICMS(char* szOut);
  int iObterVendaLiquidaISSQN(char* szOut);
  int iObterTotalICMS(char* szOut);
  int iObterTotalISSQN(char* szOut);
  int iObterTotalCancelado(char* szOut);
  int iObterTotalDescontos(char* szOut);
  int iObterTotalAcrescimos(char* szOut);
  int iObterTotalAliquotas(char* szOut);
  int iObterTotalBruto(char* szOut);
  // The cached table of the day (at least kTaxRateTableSize bytes).
  int iGetTaxRateTable(char* szOut);

  // ---- Payment, non-fiscal and report tables; day totals (operations/payment_tables.cpp) ----
  int iObterTabelaPagamentos(char* szOut);
  int iObterTabelaNaoFiscais(char* szOut);
  int iObterTabelaRelatoriosGerenciais(char* szOut);
  int iObterTotalJornada(char cLetter, const char* szReduction, char* szOut);
  // The cached tables, names cut to their 15 characters (outputs of the tables' sizes).
  int iGetPaymentTable(char* szOut);
  int iGetNonFiscalTable(char* szOut);

  // ---- Queries the fiscal ticket leans on (operations/sale_queries.cpp) ----
  int iObterInformacaoUltimoDocumento(char* szOut);
  // Outputs of 15, 15 and 14 bytes; the second and third may be null.
  int iObterVendaBrutaNova(char* szFirst, char* szSecond, char* szThird);
  // Two outputs of 2 bytes each.
  int iObterArredondaTruncaFabricacao(char* szRounds, char* szSecond);
  int iGetRoundingMode(char* szRounds, char* szSecond);

  // ---- Printed lines and memory states (operations/statistics_queries.cpp) ----
  // Counts of 10 bytes, memory states of 19, the microswitch character in 2.
  int iObterLinhasImpressas(char* szOut);
  int iObterLinhasImpressasVendas(char* szOut);
  int iObterLinhasImpressasRG(char* szOut);
  int iObterLinhasImpressasCCD(char* szOut);
  int iObterLinhasImpressasPagamentos(char* szOut);
  int iObterTotalItensVendidos(char* szOut);
  int iObterTotalLeiturasXImpressas(char* szOut);
  int iObterEstadoMemoriaFiscal(char* szOut);
  int iObterEstadoMFD(char* szOut);
  int iObterEstadoMicrochaves(char* szOut);

  // ---- The fiscal day (operations/x_reading.cpp, z_reduction.cpp, day_opening.cpp) ----
  int iLeituraX();
  // Prepares the printed X reading in the command object without sending it; 0.
  int iLeituraXEX();
  int iSalvarLeituraX(const char* szFile);
  // Date DDMMYYYY and time HHMMSS (optional), the daylight-saving letter, the reduction number
  // (5 bytes) and the trace the clock synchronisation appends to.
  int iReducaoZ(const char* szDate, const char* szTime, char cDaylight, char* szNumber,
                std::string& sTrace);
  int iAbrirJornada();
  void vSyncReductionClock(char (&szDate)[9], char (&szTime)[7], std::string& sTrace);
  int iResetPrinter();
  int iMonthChangeMFReading();
  // The collections of the reduction's record (operations/reduction_collect.cpp); the journal
  // records of the first are kept in journal until the printer has accepted the reduction.
  int iCollectPreReductionData(stReductionData& record, stReductionJournal& journal);
  int iCollectPostReductionData(stReductionData& record, int iCountersResult);

  // ---- Z-reduction data record (operations/reduction_data.cpp) ----
  // Writes the record's line into "LReductionData.dat" of the printer folder; 0, or 1 when the
  // serial number cannot be read or the file cannot be written (the old file is then kept).
  int iWriteReductionData(stReductionData record);
  // The last reduction's data (operations/last_reduction.cpp): 1167 characters, or with
  // iExtended nonzero the whole 1487 of the file's line.
  int iObterDadosUltimaRZ(char* szOut, int iExtended);

  // ---- Day data, operator, logs, newer dump (operations/printer_log_queries.cpp) ----
  int iObterDadosJornada(char* szOut);
  int iObterCaracteresLinha(char* szOut);
  int iObterOperador(char* szOut);
  // One block of the printer log into 1024 bytes; *piMore 1 when more blocks follow.
  int iObterBlocoLog(char* pBlock, int32_t iSelector, int* piMore);
  // The newer memory dump: the printer's answer for a capacity text; and the cached decision.
  int iQueryDumpSupport(char* szOut, const char* szCapacity);
  int iHasNewDumpSupport(int* piSupported);

  // ---- Items, last document, day totals (operations/item_document_queries.cpp) ----
  int iObterNumeroUltimoItem(char* szOut);
  int iObterInformacaoItem(const char* szItem, char* szOut);
  // Date YYYYMMDD (9 bytes) and time HHMMSS (7 bytes) of the last document.
  int iObterDataHoraUltimoDocumento(char* szDate, char* szTime);
  // The day's gross sale (24 bytes) and change total (14 bytes) from the day totals.
  int iObterVendaBruta(char* szOut);
  int iObterTotalTroco(char* szOut);

  // ---- Fiscal ticket (operations/ticket_*.cpp) ----
  int iAbrirCupom(const char* szConsumerId, const char* szName, const char* szAddress1,
                  const char* szAddress2, int iConsumerMode);
  int iDadosConsumidor(const char* szConsumerId, const char* szName, const char* szAddress1,
                       const char* szAddress2, int iConsumerMode);
  int iVenderItem(const char* szCode, const char* szDescription, const char* szQuantity,
                  int iQuantityDecimals, const char* szUnit, const char* szUnitPrice,
                  int iPriceDecimals, const char* szTaxCode, int iItemMode);
  int iVenderItemAD(const char* szCode, const char* szDescription, const char* szQuantity,
                    int iQuantityDecimals, const char* szUnit, const char* szUnitPrice,
                    int iPriceDecimals, const char* szTaxCode, int iItemMode, int iRoundingMode,
                    int iLastFlag);
  int iVenderItemEX(const char* szCode, const char* szDescription, const char* szQuantity,
                    int iQuantityDecimals, const char* szUnit, const char* szUnitPrice,
                    int iPriceDecimals, const char* szTaxCode, int iItemMode, int bEndMark);
  int iDescontoAcrescimoItem(const char* szAmount, int iDecimals, int bDiscount, int bPercent);
  int iDescontoAcrescimoItemEX(const char* szItem, const char* szAmount, int iDecimals,
                               int bDiscount, int bPercent);
  int iDescontoAcrescimoSubtotal(const char* szAmount, int iDecimals, int bDiscount,
                                 int bPercent);
  int iCancelarDescontoAcrescimoItem(int bDiscount);
  int iCancelarDescontoAcrescimoItemEX(const char* szItem, int bDiscount);
  int iCancelarAcrescimoDescontoSubtotal(int bDiscount);
  int iCancelarItem(const char* szItem);
  int iCancelarItemParcial(const char* szItem, const char* szQuantity, int iQuantityDecimals);
  int iCancelarCupom();
  int iCancelarCupomEX();
  int iTotalizarCupom(char* szOut);
  // The subtotal in cents (kSubtotalSize bytes).
  int iObterSubTotal(char* szOut);
  int iPagamento(const char* szPayment, const char* szAmount, int iDecimals, const char* szLine1,
                 const char* szLine2);
  int iImprimirMensagem(const char* const (&aszLines)[8]);
  int iImprimirMensagemEX(const char* szMessage);
  int iConfigurarCodigoBarrasMensagem(int iLine, int iSymbology, int iParam1, int iParam2,
                                      int iParam3, int iParam4);
  int iFecharCupomEX(char* szTotalPaid);
  int iFecharCupom(int bFirst, int bSecond);
  int iMensagemAplicacao(const char* szLine1, const char* szLine2);
  int iConfigMensagemAplicacaoAuto(const char* szLine1, const char* szLine2);
  // What the fiscal-ticket exports run around their operations: the decimal pre-step before
  // the sale and the discounts (0, or the result that ends the call), the end-marked sale's
  // own path when the pre-step fails, and the firmware-build branch of the subtotal.
  int iSaleDecimalsPreStep();
  int iVenderItemEXCall(stCallFlow& flow, const char* szCode, const char* szDescription,
                        const char* szQuantity, int iQuantityDecimals, const char* szUnit,
                        const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode,
                        int iItemMode, int bEndMark);
  int iObterSubTotalCall(stCallFlow& flow, char* szSubTotal);
  // The non-fiscal steps the ticket cancellation leans on for a credit or debit voucher.
  virtual int iCancelarCcd(const char* szPayment, const char* szAmount, int iDecimals,
                           const char* szFourth, const char* szFifth);
  virtual int iFecharComprovante(int bFlag);

  // ---- Non-fiscal voucher (operations/voucher_*.cpp) ----
  // Arguments 6 and 7 must be present and carry nothing.
  int iAbrirComprovante(const char* szConsumerId, const char* szName, const char* szAddress1,
                        const char* szAddress2, int iConsumerMode, const char* szSixth,
                        const char* szSeventh);
  int iVenderItemNaoFiscal(const char* szTotaliser, const char* szValue, int iDecimals);
  // The voucher subtotal in cents (kSubtotalSize bytes): from the printer, and by sum.
  int iObterSubTotalNaoFiscal(char* szOut);
  int iObterSubTotalNaoFiscalSoma(char* szOut);
  // The voucher subtotal of this firmware build (the printer's from build 244 on, the sum
  // below) into llSubtotal: 0, or the query's result.
  int iReadVoucherSubtotal(int64_t& llSubtotal);
  // The subtotal export's firmware-build branch (a failed refresh ends without result line).
  int iObterSubTotalNaoFiscalCall(stCallFlow& flow, char* szSubTotal);
  // Discounts and surcharges (item, given item, subtotal) and their cancellations.
  int iDescontoAcrescimoItemNaoFiscal(const char* szAmount, int iDecimals, int bDiscount,
                                      int bPercent);
  int iDescontoAcrescimoItemNaoFiscalEX(const char* szItem, const char* szAmount, int iDecimals,
                                        int bDiscount, int bPercent);
  int iDescontoAcrescimoSubtotalNaoFiscal(const char* szAmount, int iDecimals, int bDiscount,
                                          int bPercent);
  int iCancelarDescontoAcrescimoItemNaoFiscal(int bDiscount);
  int iCancelarDescontoAcrescimoItemNaoFiscalEX(const char* szItem, int bDiscount);
  int iCancelarDescontoAcrescimoSubtotalNaoFiscal(int bDiscount);
  // A payment with two text lines, each sent only when it begins with a number above 0.
  int iPagamentoNaoFiscal(const char* szPayment, const char* szAmount, int iDecimals,
                          const char* szLine1, const char* szLine2);
  int iCancelarItemNaoFiscal(const char* szItem);
  // Cancels the open or the last voucher, cancelling first the credit or debit vouchers the
  // printer asks for.
  int iCancelarComprovanteEX();
  // Withdrawal (totaliser "01") and change float ("02"): an amount of at most 11 characters.
  int iSangria(const char* szAmount, int iDecimals);
  int iFundoTroco(const char* szAmount, int iDecimals);

  // ---- Credit and debit vouchers, managerial reports (operations/credit_vouchers.cpp) ----
  int iAbrirCcd(const char* szPayment, const char* szAmount, int iDecimals, const char* szFourth,
                const char* szFifth);
  int iNovaParcelaCcd();
  int iNovaViaCcd();
  int iReimprimirCcd();
  int iAbrirRelatorioGerencial(const char* szReport);
  int iCancelarPagamento(const char* szCancelled, const char* szReplacing, const char* szAmount,
                         int iDecimals);
  // The report export's month-end check below build 244 (a clock that cannot be read ends
  // the call without result line).
  int iAbrirRelatorioGerencialCall(stCallFlow& flow, const char* szReport);

  // ---- Printed lines and bar codes (operations/voucher_lines.cpp) ----
  // Every 20th line of blanks in a row becomes "." below build 298.
  void vLimitBlankLines(char* szLine);
  // bConverted: the text is in the printer's code page already.
  int iImprimirLinha(const char* szLine, int bConverted);
  int iImprimir15Linhas(const char* const (&aszLines)[15], int bConverted);
  int iImprimirLinhaCodigoBarras(const char* szLine);
  int iImprimirCodigoBarras(const uint8_t* pbData, int iCount);
  // The bar-code export: the command built from the five values and the data.
  int iImprimirCodigoBarrasCall(int iSymbology, int iParam1, int iParam2, int iPosition,
                                int iFont, const char* szData);

  // ---- Table entries added and deleted (operations/table_configuration.cpp) ----
  // The four additions return a link error as it is, 1 for a refusal.
  int iConfigAliquota(const char* szRate, int bIss);
  int iConfigFormaPagamento(int bFlag, const char* szCode, const char* szName);
  int iConfigFormaPagamentoEX(int bFlag, const char* szName);
  int iConfigRelatorioGerencial(const char* szName);
  int iConfigTotalizadorNaoFiscal(const char* szName, int* piNumber);
  int iDeleteVat(const char* szRate);
  int iDeleteManagerReport(const char* szReport);
  int iDeletePayment(const char* szPaymentForm);
  int iDeleteNonFiscal(const char* szTotaliser);

  // ---- Clock, spacing, logo, user and operator (operations/printer_setup.cpp) ----
  int iAjustarRelogio(const char* szDate, const char* szTime, int iFlag);
  // Saves HorariodeVerao as the printer then reports it.
  int iConfigHorarioVerao();
  int iConfigEspacoEntreDocumentos(const char* szLines);
  int iConfigurarUsuario(const char* const (&aszTexts)[7]);
  int iConfigLogotipo(const char* szLogo, int iCount, const char* szText);
  int iConfigHabilitaLogotipo(int bOn);
  int iConfigHabilitaLogotipoEX(int iMode);
  int iConfigOperador(const char* szName, int bCompare);
  int iConfigurarDescontoISS(int iMode);
  // Changes the printer's speed only: the library's port keeps its own.
  int iConfigSerialImpressora(const char* szSpeed);
  int iConfigCortePapel(int bOn);

  // ---- Fiscalization, DS key, currency, MFD, IM, decimals, rounding
  //      (operations/fiscal_setup.cpp) ----
  int iFiscalize(const char* const (&aszTexts)[6]);
  int iFiscalizeEX(const char* const (&aszTexts)[6]);
  int iConfirmFiscalize();
  // Outputs of 33, 21, 21, 11, 9 and 9 bytes.
  int iConfirmFiscalizeEX(char* const (&apszOut)[6]);
  int iEnableFiscalize(const char* szText);
  int iSetDSKey(const char* szKey);
  // Outputs of 33, 21, 21, 11 and 9 bytes, written by a generation 3 printer only.
  int iSetDSKeyEX(const char* szKey, char* const (&apszOut)[5]);
  int iEnableDSKey(const char* szText);
  int iSetCurrencySymbol(const char* szSymbol);
  int iSetNewMFD();
  int iConfigIM(const char* szRegistration);
  int iConfigDecimalPlaces(const char* szQuantityDecimals, const char* szPriceDecimals);
  int iConfigRoundTruncManufact(const char* szMode, const char* szText);

  // ---- Slip station: model check, cancel, authentication (operations/slip_authentication.cpp) ----
  // 0 on a printer with a slip station; 0x0307 recorded and 1 on any other model.
  int iCheckSlipModel();
  // 10/7, sent when the printer status nibble reads 6.
  void iSlipStatusFixup();
  int iChequeCancelarImpressao();
  int iAutenticarImprimir(const char* szText);
  int iAutenticarImprimirEX(const char* szText);
  int iAutenticarReimprimir();
  int iAutenticarReimprimirEX();
  int iConfigAutBitmap(int bEnable, const char* szBitmap, const char* szValue);

  // ---- Slip station: endorsement (operations/slip_endorsement.cpp) ----
  int iChequePrepararEndosso();
  // Station 0 or 1; the two texts go unchanged.
  int iChequeEndossoEstacao(const char* szText1, const char* szText2, int iStation);
  int iChequeImprimirEndosso(const char* szLine);
  int iChequeEjetarEndosso();
  int iChequeExpulsarEndosso();
  int iChequeEndossoEstacaoEX(const char* szText1, const char* szText2, int iStation,
                              const char* szLine);
  // szLine2 may be null; sets bSlipBusy after a complete endorsement.
  int iChequeEndossoEstacaoCFG(const char* szText1, const char* szText2, int iStation,
                               const char* szLine1, const char* szLine2, int bEject);
  // The endorsement of an instalment: its text and eject flag from the settings' row; numbers
  // above the table's 24 rows are refused.
  int iAutenticarImprimirParcela(const char* szLine1, const char* szLine2, int iInstalment,
                                 int iLate);

  // ---- Cheques (operations/cheque_printing.cpp, cheque_layout.cpp, cheque_micr.cpp) ----
  int iChequeConfigurarMoeda(const char* szSingular, const char* szPlural);
  int iChequeConfigurarParametros1(const char* szBank, const char* const (&aszValues)[6]);
  int iChequeConfigurarParametros2(const char* szBank, const char* const (&aszValues)[9]);
  // A value text of at most 18 digits, read in 64 bits.
  int iChequeImprimir(const char* szBank, const char* szValue, int iDecimals,
                      const char* szPayee, const char* szCity, const char* szDate,
                      const char* szMessage);
  // The layout of the bank from "poscheque.dat", loaded into and printed from bank slot "01".
  int iChequeImprimirEX(const char* szBank, const char* szValue, int iDecimals,
                        const char* szPayee, const char* szCity, const char* szDate,
                        const char* szMessage);
  // szOut takes 256 bytes: at most 255 characters and the terminator.
  int iChequeLerMICR(char* szOut);
  int iChequeSetPath(const char* szFolder);

  // ---- Renaming of an Ato COTEPE file (operations/cotepe_rename.cpp) ----
  // Never replaces an existing file.
  int iConfigRenomeiaAtoCotepe(const char* szFile, int iFileKind, int iNameForm);

  // ---- Signatures (keys from the files the settings name) ----
  int iSignFile(int iMode, const char* szPath);
  // Signs an output's temporary through the stream the run holds on it (szName for the log).
  int iSignHeldFile(CFileStream* pHeld, const char* szName);
  int iVerifyFileSignature(int iMode, const char* szPath);
  int iSignFileWithKey(const char* szPath, const char* szModulusHex, const char* szExponentHex);
  // Signs the printer's DS-key block; szOut takes 1281 bytes.
  int iSignBlock(const uint8_t* pbBlock, char* szOut, size_t nOutSize);

  // ---- Basic software (read from the fiscal memory once per load) ----
  // Version (9 bytes), date DDMMYYYY (9) and time HHMMSS (7).
  int iObterVersaoSWBasico(char* szVersion, char* szDate, char* szTime);
  int iReadSoftwareVersionFromMF(char* szVersion, char* szDate, char* szTime);

  // ---- Fiscal-memory and detail-tape readings (operations/memory_readings.cpp,
  //      operations/detail_tape_readings.cpp, operations/memory_users.cpp) ----
  // Mode bits: 0 dates, 1 simplified, 2 printed, 3 text into szReply (iReplySize bytes, its
  // length into *puLength), 4 text into the file szFile.
  int iLeituraMF(const char* szFirst, const char* szSecond, int iMode, char* szReply,
                 const char* szFile, unsigned int* puLength, int iReplySize);
  // The reading returned into "<printer folder>LMF/<COO>.txt"; modes 4 to 7 only.
  int iReadMFToLmfFile(const char* szFirst, const char* szSecond, int iMode);
  // One detail-tape block per call; mode 0 printed, 1 hexadecimal text file, 2 buffer, 3 both,
  // 4 and 6 buffer with other first-block words.
  int iReadMFD(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest,
               const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks);
  int iReadMFDEx(const char* szFirst, const char* szSecond, int iMode, int bFirstRequest,
                 const char* szFile, unsigned char* pbData, int* piLength, int* piMoreBlocks,
                 const char* szThird);
  int iLeituraMFDData(const char* szFirstDate, const char* szSecondDate, int iMode,
                      int bFirstRequest, const char* szFile, unsigned char* pbData,
                      int* piLength, int* piMoreBlocks);
  int iLeituraMFDCRZ(const char* szFirstCounter, const char* szSecondCounter, int iMode,
                     int bFirstRequest, const char* szFile, unsigned char* pbData, int* piLength,
                     int* piMoreBlocks);
  // One record of the binary reading: the three numbers, the data length and the data
  // (at least 36863 bytes). Kind 1 opens the reading, 2 closes it, any other reads a record.
  int iReadMFBinary(const char* szRecord, int* piFirst, int* piSecond, int* piThird,
                    unsigned short* pwLength, unsigned char* pbData);
  int iReadMFBinaryEx(const char* szRecord, int* piFirst, int* piSecond, int* piThird,
                      unsigned short* pwLength, unsigned char* pbData, int16_t iKind);
  // The memory downloads' hook that does nothing.
  int iNoOpMFDHook(const void*, const void*, const void*, const void*, const void*, const void*,
                   const void*) {
    return 0;
  }
  // The user's registration: date DDMMYYYY (9 bytes), time HHMMSS (7) and "000" with the
  // registration CRO (7).
  int iLerMemoriaFiscalUsuarios(char* szDate, char* szTime, char* szUser);
  // Merges the saved reading texts into a text mirror (operations/reading_merge.cpp).
  int iDisplayAntiga3(const char* szMirrorFile);
  // The last reduction's gross sale in cents (24 bytes), and the gross-sale export's
  // firmware-build branch (operations/gross_sale.cpp).
  int iObterVendaBrutaMemoria(char* szOut);
  int iObterVendaBrutaCall(stCallFlow& flow, char* szDayGrossSale, char* szLastReductionGrossSale);

  // ---- Cash drawer and paper (operations/drawer_paper.cpp) ----
  int iAbrirGaveta();
  // Stores 1 in *piOpen when the drawer is open, else 0.
  int iObterEstadoGaveta(int* piOpen);
  int iImpressoraCortarPapel();
  int iImpressoraAvancarPapel(int iLines);

  // ---- Command lines from a command file (operations/command_files.cpp) ----
  int iSendFromFile(const char* szLine);
  int iSendFromFileBin(const char* szLine);
  // The reply's fields are appended to szReply (kCommandLineReplyMax bytes).
  int iSendFromFileEX(const char* szLine, char* szReply);
  // szStatus takes 21 bytes: five groups of four hexadecimal digits.
  int iSendFromFileEXX(const char* szLine, char* szStatus, char* szReply);

  // ---- Customer display (operations/customer_display.cpp) ----
  int iDisplayEnviarTexto(const char* szText);
  int iDisplayCursor(int iPosition, int iFirst, int iSecond);
  int iDisplayApagarTexto(int iMode);
  int iDisplayConfigurar(int iValue0, int iValue1, int iValue2);
  int iDisplayInicializar(int iMode);

  // ---- Firmware download (operations/firmware_download.cpp) ----
  // pbData takes the byte count the printer names, at most 36863 bytes.
  int iDownloadFirmware(const char* szRequest, unsigned char* pbData);
  int iIniciaDownloadFirmwareDS();
  int iDownloadFirmwareDS(unsigned char* pbData);

  // ---- Image scanner (operations/image_scanner.cpp) ----
  int iScannerIniciar(int iMode, int* piValue1, int* piValue2, int* piValue3, int* piValue4,
                      int* piValue5, int* piValue6, int* piValue7, int* piValue8, int* piValue9,
                      int* piValue10, int* piValue11);
  // pbImage takes 2048 bytes.
  int iScannerContinuar(unsigned char* pbImage, int* piFlag);
  int iScannerEnd();
  int iScannerCancelar();
  int iScannerPreScan(int* piFirst, int* piSecond);
  int iScannerConfigArea(int iA, int iB, int iC, int iD);
  int iScannerGetArea(int* piA, int* piB, int* piC, int* piD);
  int iScannerConfigRecorte(int iA, int iB, int iC, int iD, int iE);
  int iScannerGetCrop(int iCrop, int* piA, int* piB, int* piC, int* piD);
  int iScannerApagarRecorte(int iCrop);

  // ---- Two-dimensional symbol reader on the second port (operations/symbol_reader.cpp) ----
  // The last four arguments as 16-bit values; the port needs no printer.
  int iOpenScannerPort(int iSpeed, int iPort, int iDataBits, int iParity, int iStopBits);
  int iCloseScannerPort();
  int iIsScannerDataAvailable();
  // One frame of the frame size; 0 with link result 3 when the port is closed, 0 with link
  // result 6 when the reader sends nothing for 30 s, or stops for 5 s within a frame.
  int iReadAztecSymbol();
  // 0 when the frame's header is the next symbol missing; piIndex may be null.
  int iDecodeSymbol(int* piIndex);
  int iUpdateOutputBuffer();
  int iIsReadCompleted();
  // pbData takes 309136 bytes; either output may be null. Returns the byte count.
  int iGetOutputBuffer(unsigned char* pbData, int* piCount);
  int iInitializeAztecInterface();
  int iResetSymbolsRead();
  int iEmptySymbolReadBuffer();
  // 1: 512-byte frames, 2: 363-byte frames; any other type changes nothing.
  void iSetPrinterType(int iType);

  // ---- QRT/ECF information query and return-code translation (qrt/qrt_information.cpp) ----
  // The answer of a type (0 to 99) and an index (at most 128 characters) as bar-separated text
  // in the caller's code page; types 5 and 11 rebuilt as a rate table. Records the link result
  // and the status words only. The forms with nCapacity cut the answer to it.
  int iQrtObterDados(int32_t iType, const char* szIndex, char* szOut);
  int iQrtObterDados(int32_t iType, const char* szIndex, char* szOut, size_t nCapacity);
  // Type 99 with the index "a&b" (at most 16 characters); records the full status and keeps a
  // trailing bar.
  int iQrtObterDadosPar(int32_t iFirst, int32_t iSecond, char* szOut);
  int iQrtObterDadosPar(int32_t iFirst, int32_t iSecond, char* szOut, size_t nCapacity);
  // After a printer-state query in QRT/ECF mode: the return code in its classic meaning for the
  // operation class stored in the command object.
  void TranslateQrtReturnCode(int32_t iOperationClass);

  // ---- Payment table file "ptable.bin" (qrt/payment_table.cpp); 0 on success, 1 on failure ----
  int iPtableRead(stPaymentTableFile& table);
  int iPtableWrite(const stPaymentTableFile& table);
  int iPtableInit(int32_t iDocument);
  // A payment of the open document: a new sequence number, and an entry when its form is
  // entered for vouchers (1 when the table is full). Amounts beyond 32 bits stand at the limit.
  int iPtableAddPayment(int32_t iForm, int64_t llAmount);
  // 0 when the printer's payment-form entry marks the form (0 to 99) as entered.
  int iPtableAcceptsPayment(int32_t iForm);
  int iPtableSequenceToPosition(int32_t iSequence, int32_t* piPosition);
  int iPtablePositionToSequence(int32_t iPosition, int32_t* piSequence);
  // The first free entry of the form and amount, marked taken: its sequence number (selector
  // 1) or position into *piOut.
  int iPtableTakePayment(int32_t iForm, int64_t llAmount, int32_t* piOut, uint8_t bSelector);
  // The serial number in QRT/ECF mode (type 15, index "04"), at most 20 characters.
  int iQrtObterNumeroSerie(char* szSerial);

  // ---- QRT/ECF fiscal ticket (qrt/qrt_ticket_operations.cpp) ----
  // Each answers 0 when the command was carried out, else 1. A missing text records its
  // parameter error (class 1) and a text too long for its field is refused (class 7), nothing
  // sent; a number out of range gives 1 with nothing sent and the status record untouched.
  // Amounts are cents from 0 to 9 999 999 999 999. Outputs receive at most the characters
  // noted beside them, only on success; a null output is skipped.
  // Consumer id (20 characters; ".", "-" and "/" are dropped), name (30) and address (79);
  // blank texts go as empty fields. Starts "ptable.bin" with the document number.
  int iQrtAbrirCupom(const char* szConsumerId, const char* szConsumerName,
                     const char* szConsumerAddress, char* szDocument /* 9 */,
                     char* szOut5 /* 15 */, char* szOut6 /* 14 */, char* szOut7 /* 20 */);
  // Quantity up to 9 999 999 with up to 7 decimals; unit price up to 99 999 999 with up to 8.
  int iQrtVenderItem(const char* szCode, const char* szDescription, const char* szTaxIndex,
                     const char* szUnit, uint32_t uQuantity, uint32_t uQuantityDecimals,
                     uint32_t uUnitPrice, uint32_t uPriceDecimals, const char* szRounding,
                     char* szItem /* 3 */, char* szOut11 /* 8 */, char* szOut12 /* 13 */);
  int iQrtCancelarItem(uint32_t uItem, char* szOut /* 13 */);
  // Enters the payment into "ptable.bin".
  int iQrtPagamento(uint32_t uForm, int64_t llAmount, uint32_t uNumber3,
                    const char* szDescription, uint32_t uNumber5, char* szOut /* 13 */);
  // The message is the first iMessageLength bytes (at most 1024) of szMessage, or with a
  // length of 0 the pending message (its first 1024 bytes); a success clears the pending
  // message. szPayments lists payment numbers, as sequence numbers of "ptable.bin" when
  // TrocaTabelaPgto is 1.
  int iQrtFecharCupom(uint32_t uSelector1, uint32_t uSelector2, const char* szMessage,
                      int32_t iMessageLength, char* szDocument /* 9 */, char* szOut6 /* 15 */,
                      char* szOut7 /* 14 */, char* szPayments /* 40 */, char* szList2 /* 40 */,
                      char* szList3 /* 260 */, char* szList4 /* 40 */);
  int iQrtCancelarCupom(uint32_t uDocument);
  int iQrtDescontoAcrescimoItem(uint32_t uSelector1, uint32_t uSelector2, int64_t llAmount,
                                uint32_t uItem, char* szOut5 /* 13 */, char* szOut6 /* 13 */);
  int iQrtCancelaDescontoAcrescimoItem(uint32_t uSelector, uint32_t uItem, char* szOut3 /* 13 */,
                                       char* szOut4 /* 13 */);
  int iQrtDescontoAcrescimoSubtotal(uint32_t uSelector1, uint32_t uSelector2, int64_t llAmount,
                                    char* szOut /* 13 */);
  int iQrtCancelaDescontoAcrescimoSubtotal(uint32_t uSelector, char* szOut /* 13 */);
  int iQrtCancelaCupomFiscalNaoFiscal();
  int iQrtCancelaItemParcial(uint32_t uItem, uint32_t uQuantity, char* szOut3 /* 13 */,
                             char* szOut4 /* 13 */);
  int iQrtAbrirCupomCFE(const char* szArg1, const char* szArg2, const char* szArg3,
                        const char* szArg4, const char* szArg5, const char* szArg6,
                        const char* szArg7, const char* szArg8, const char* szArg9,
                        const char* szArg10);
  // Arguments 1 to 8 as the sale's; 9 to 21 texts.
  int iQrtVenderItemDetalhado(
      const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit,
      uint32_t uQuantity, uint32_t uQuantityDecimals, uint32_t uUnitPrice,
      uint32_t uPriceDecimals, const char* szArg9, const char* szArg10, const char* szArg11,
      const char* szArg12, const char* szArg13, const char* szArg14, const char* szArg15,
      const char* szArg16, const char* szArg17, const char* szArg18, const char* szArg19,
      const char* szArg20, const char* szArg21, char* szItem /* 3 */, char* szOut23 /* 8 */,
      char* szOut24 /* 13 */);

  // ---- QRT/ECF non-fiscal documents (qrt/qrt_nonfiscal_operations.cpp) ----
  // As the fiscal ticket's operations above.
  // A credit or debit voucher: payment number, form, instalments and instalment up to 99; the
  // consumer's id (14 characters), name (30) and address (79). With TrocaTabelaPgto 1 the
  // payment number is a sequence number of "ptable.bin" and its position is sent (0 when the
  // table lacks it). Kept, whatever the outcome, for the next instalments.
  int iQrtAbrirCcd(uint32_t uPaymentNumber, uint32_t uForm, uint32_t uInstalments,
                   uint32_t uInstalment, const char* szConsumerId, const char* szConsumerName,
                   const char* szConsumerAddress, char* szDocument /* 9 */, char* szOut9 /* 15 */,
                   char* szOut10 /* 14 */, char* szOut11 /* 20 */, char* szOut12 /* 2 */,
                   char* szOut13 /* 2 */, char* szOut14 /* 2 */);
  // The kept voucher again with its instalment raised by 1 (raised whatever the outcome).
  int iQrtNovaParcelaCcd();
  // The first iLength bytes of szText, any byte included.
  int iQrtImprimirLinha(const char* szText, int32_t iLength);
  int iQrtFecharCcdRg(uint32_t uSelector, char* szDocument /* 9 */, char* szOut3 /* 15 */,
                      char* szOut4 /* 14 */);
  int iQrtAbrirRelatorioGerencial(uint32_t uReport, char* szDocument /* 9 */,
                                  char* szOut3 /* 15 */, char* szOut4 /* 14 */,
                                  char* szOut5 /* 20 */);
  // Arguments 2 to 4 are reported missing as 1 to 3.
  int iQrtCancelarCcd(uint32_t uNumber, const char* szConsumerId, const char* szConsumerName,
                      const char* szConsumerAddress, char* szDocument /* 9 */,
                      char* szOut6 /* 15 */, char* szOut7 /* 14 */, char* szOut8 /* 20 */,
                      char* szOut9 /* 2 */, char* szOut10 /* 2 */);
  int iQrtNovaViaCcd();
  int iQrtReimprimirCcd();
  // The consumer's texts as given. Starts "ptable.bin" with the document number.
  int iQrtAbrirComprovante(const char* szConsumerId, const char* szConsumerName,
                           const char* szConsumerAddress, char* szDocument /* 9 */,
                           char* szOut5 /* 15 */, char* szOut6 /* 14 */, char* szOut7 /* 20 */);
  int iQrtVenderItemNaoFiscal(uint32_t uTotaliser, int64_t llAmount, char* szItem /* 3 */,
                              char* szOut4 /* 13 */);
  // The message and the payment numbers as the ticket's close.
  int iQrtFecharComprovante(uint32_t uSelector, const char* szMessage, int32_t iMessageLength,
                            char* szDocument /* 9 */, char* szOut5 /* 15 */,
                            char* szOut6 /* 14 */, char* szPayments /* 40 */,
                            char* szList2 /* 40 */, char* szList3 /* 260 */,
                            char* szList4 /* 40 */);
  // Forms up to 20; the text, argument 5, is reported missing as 2.
  int iQrtCancelarPagamento(uint32_t uFormFrom, uint32_t uFormTo, int64_t llAmount,
                            uint32_t uNumber, const char* szText, char* szDocument /* 9 */,
                            char* szOut7 /* 15 */, char* szOut8 /* 14 */, char* szOut9 /* 20 */,
                            char* szOut10 /* 40 */, char* szOut11 /* 40 */,
                            char* szOut12 /* 260 */, char* szOut13 /* 40 */);
  // Kind 1 change float, 2 withdrawal.
  int iQrtSangriaFundoTroco(uint32_t uKind, int64_t llAmount, const char* szText,
                            char* szDocument /* 9 */, char* szOut5 /* 15 */,
                            char* szOut6 /* 14 */, char* szOut7 /* 20 */);
  // The symbol's three numbers as decimal texts (each sent as one byte) and its data. The data
  // and its 8-byte header travel in one field of at most 4096 bytes: longer data ends with
  // link result 9 and nothing sent.
  int iQrtImprimeQRCode(const char* szParam1, const char* szParam2, const char* szParam3,
                        const char* szData);

  // ---- QRT/ECF reports and printer functions (qrt/qrt_reports.cpp,
  // qrt/qrt_printer_operations.cpp) ----
  // As the fiscal ticket's operations above. The readings join their blocks into szOut, whose
  // room (terminator included) is nCapacity, kQrtReadingTextSize in the short forms: a text
  // that does not fit is cut there (logged), every block is still taken, and the result is 1.
  static constexpr size_t kQrtReadingTextSize = 1048576;
  // Mode 0 prints the reading and hands nothing out; mode 1 hands its text out.
  int iQrtLeituraX(uint32_t uMode, char* szOut);
  int iQrtLeituraX(uint32_t uMode, char* szOut, size_t nCapacity);
  // Date and time are required; szOut takes the reduction's 8 characters.
  int iQrtReducaoZ(const char* szDate, const char* szTime, uint32_t uSelector,
                   char* szOut /* 8 */);
  // The range start and end are required and checked first; the selectors go up to 2.
  int iQrtLeituraMF(uint32_t uMode, uint32_t uSelector2, uint32_t uSelector3,
                    const char* szStart, const char* szEnd, char* szOut);
  int iQrtLeituraMF(uint32_t uMode, uint32_t uSelector2, uint32_t uSelector3,
                    const char* szStart, const char* szEnd, char* szOut, size_t nCapacity);
  // A null text is refused as argument 1 (class 7).
  int iQrtImprimeRTDRZ(const char* szText);
  int iQrtReimprimirMFD(uint32_t uSelector, const char* szFirst, const char* szSecond);
  int iQrtImpressoraAbrirGaveta();
  int iQrtImpressoraCortarPapel();
  int iQrtImpressoraInterrompeLeitura();
  // One raw command line ("0B|", at most 4096 characters; a null or longer line is refused as
  // argument 1, class 7). szReply receives the reply text of every block in the caller's code
  // page, later blocks without their first ten characters, within nCapacity bytes (terminator
  // included; kCommandLineReplyMax in the short form). A failure hands the text out as it
  // stands. A cut text gives 1.
  int iQrtSendFromFileEX(const char* szLine, char* szReply);
  int iQrtSendFromFileEX(const char* szLine, char* szReply, size_t nCapacity);

  // ---- QRT/ECF configuration and the MIL/MIT modes (qrt/qrt_configuration_ops.cpp,
  // qrt/qrt_modes.cpp) ----
  // As the fiscal ticket's operations above. The operations marked "link" answer the link
  // result itself (2 to 29) when the link failed, and 1 when the printer refused. Texts that
  // go converted to the printer's page are refused (class 7) past the characters noted.
  int iQrtConfig38();  // link
  // Message of 84 characters, reported as argument 2 whether missing or too long.
  int iQrtConfigMensagemAplicacao(const char* szMessage);
  int iQrtConfigHorarioVerao(uint32_t uSwitch);
  // Index up to 30, one-character kind, rate up to 9999 (sent as four digits).
  int iQrtConfigAliquota(uint32_t uIndex, const char* szKind, uint32_t uRate);
  // Six values up to 3: 2 and 3 go as their digit, 0 and 1 as empty fields.
  int iQrtConfigHabilitarFIN(uint32_t u1, uint32_t u2, uint32_t u3, uint32_t u4, uint32_t u5,
                             uint32_t u6);
  int iQrtConfigDesabilitarFIN(uint32_t u1, uint32_t u2, uint32_t u3, uint32_t u4,
                               uint32_t u5, uint32_t u6);
  // Index up to 20, name of 15 characters, switch up to 1.
  int iQrtConfigFormaPagamento(uint32_t uIndex, const char* szName, uint32_t uSwitch);
  // Index up to 30, name of 15 characters, one-character kind.
  int iQrtConfigTotalizadorNaoFiscal(uint32_t uIndex, const char* szName, const char* szKind);
  // Index up to 30, name of 15 characters.
  int iQrtConfigRelatorioGerencial(uint32_t uIndex, const char* szName);
  int iQrtConfigChavePublicaFisco(const char* szFirst, const char* szSecond);
  int iQrtConfigEnderecoTransmissaoEletronica(const char* szAddress);
  int iQrtConfigLoja(const char* szShop);
  int iQrtConfigNumeroECF(const char* szNumber);  // link
  // Texts of 40, 40 and 120 characters.
  int iQrtConfigInformacoesUsuario(const char* szFirst, const char* szSecond,
                                   const char* szThird);  // link
  int iQrtConfigQuantidadeDocumentosAutorizados(const char* szText);  // link
  // Argument 6 is a switch up to 1; the texts are required.
  int iQrtConfigCNPJIEIM(const char* szCnpj, const char* szIe, const char* szIm,
                         const char* szArg4, const char* szArg5, uint32_t uSwitch,
                         const char* szArg7);  // link
  int iQrtConfigSimboloMoeda(const char* szSymbol);                                // link
  int iQrtConfigRelogio(const char* szDate, const char* szTime, const char* szArg3);  // link
  // Consumer id of 20 characters (sent without ".", "-" and "/"), name of 30, address of 79.
  int iQrtConfigDadosConsumidorRodape(const char* szConsumerId, const char* szName,
                                      const char* szAddress);  // link
  // Operator of 20 characters.
  int iQrtConfigOperador(const char* szOperator);          // link
  int iQrtConfigCodificacaoGT(const char* szCoding);        // link
  // The logo as iLength hexadecimal digits of szLogo (an even count within the text) and its
  // number 0 to 99 as decimal text; anything else is refused (class 7, argument 1, 2 or 3).
  int iQrtConfigLogotipo(const char* szLogo, int32_t iLength, const char* szNumber);
  // Logo iLogo (up to 99) on, or every logo off below 1. Reads the firmware build first while
  // it is unknown; that read's failure is the result.
  int iQrtHabilitaLogotipo(int32_t iLogo);
  int iQrtEntrarMIL(const char* szDate, const char* szTime, const char* szArg3,
                    const char* szArg4);  // link
  int iQrtSairMIL();                      // link
  int iQrtSairMIT(const char* szArg1, const char* szArg2, const char* szArg3,
                  const char* szArg4, const char* szArg5, const char* szArg6);  // link

  // ---- Classic outputs rebuilt from QRT/ECF answers (qrt/qrt_classic_adapters.cpp) ----
  // Each answers 0, or the outcome (1) of the information query that was refused. The table
  // outputs take the sizes the classic queries document (0: nothing written).
  // The code ("T01", "S2") of a classic rate ("T1800", "1800") into szCode (4 bytes); not
  // found: 0 with szCode untouched.
  int iQrtFindAliquota(const char* szRate, char* szCode);
  // 18 rate rows and up to six totaliser rows of 23 characters.
  int iQrtTabelaAliquotas(char* szTable);
  // The current ticket's rates and the six sums, and the ICMS and ISS totals (18 bytes each).
  int iQrtTabelaAliquotasCupom(char* szTable, char* szIcms, char* szIss);
  static void vQrtStoreTaxValue(stQrtTicketTaxTable& table, const char* szKey,
                                const char* szValue);
  int iQrtTabelaPagamentos(char* szTable);    // 20 rows of 44
  int iQrtTabelaNaoFiscais(char* szTable);    // 20 rows of 34
  int iQrtTabelaRelatorios(char* szTable);    // 20 rows of 21
  int iQrtObterTabelaNaoFiscais(char* szTable);  // 30 entries of 36
  // The code of a payment-form name (at most 15 characters, compared without case) into
  // szCode (3 bytes); not found: 0 with szCode untouched.
  int iQrtFindPagamento(const char* szName, char* szCode);
  // Append their line(s) to szText (nCapacity bytes in all) and answer the number of characters
  // appended: 0, with nothing appended, when a query was refused or the line does not fit.
  int iQrtMensagemMinasLegal(char* szText, size_t nCapacity);
  int iQrtMensagemCupomMania(char* szText, size_t nCapacity);

  // ---- Z-reduction data (qrt/qrt_reduction_data.cpp) ----
  // Fills a record the caller cleared from the reduction query of the counter szCounter and
  // from its reduction-date query; the result is the date query's outcome.
  int iQrtDadosReducaoZ(const char* szCounter, stQrtDadosRZ& data);

  // ---- QRT/ECF memory downloads and the other group-8 operations (qrt/qrt_downloads.cpp,
  // qrt/qrt_group8_operations.cpp, qrt/qrt_mfd_dump.cpp) ----
  // Each download writes its file(s) under a temporary name and renames them into place only
  // once complete: a failure gives 1 with nothing under the final name. Range kinds: 0 and 3
  // sent as given, 1 dates (DDMMYYYY) turned into reduction counters and sent as kind 2, 2
  // reduction counters; above 3 (above 4 for the detail tape, whose 4 is the whole memory) 1
  // with no status recorded. The start and end (arguments 2 and 3) and the path must be given.
  int iQrtObterBinarioSB(const char* szPath);
  int iQrtObterBinarioMF(uint32_t uKind, const char* szStart, const char* szEnd,
                         const char* szPath);
  // A large memory (first block ending in "8") goes to the path without its last four
  // characters followed by "_0.MFD", "_1.MFD" and "_2.MFD". The frame log is off meanwhile.
  int iQrtObterBinarioMFD(uint32_t uKind, const char* szStart, const char* szEnd,
                          const char* szPath);
  int iQrtObterBinarioTDM(uint32_t uKind, const char* szStart, const char* szEnd,
                          const char* szPath);
  // In the document states 10 to 13 it runs the X reading instead and returns its result.
  int iQrtObterXMLCupomFiscal(uint32_t uKind, const char* szStart, const char* szEnd,
                              const char* szPath);
  // Number up to 999; the outputs (5 and 3 bytes) may be null.
  int iQrtObterVersaoComandos(uint32_t uNumber, char* szFirst /* 5 */, char* szSecond /* 3 */);
  // The NFC-e texts of index 57 and 55 into the two files, in text mode; 1 when either query
  // was refused or either file could not be written.
  int iQrtObterXMLNFCE(const char* szFirstPath, const char* szSecondPath);
  // The whole detail tape through the classic dump command, block by block, the progress
  // stepped into szProgress (may be null) after each further block.
  int iQrtDumpMFD(const char* szPath, char* szProgress);
  // One block of that dump: from szPosition when it is not empty, else the next one. pbData
  // takes up to 36863 bytes; *piLength (may be null) its length; *pcMore "S" while more follow.
  int iQrtGetDumpMFD(const char* szPosition, unsigned char* pbData, int32_t* piLength,
                     char* pcMore);

  // ---- Printer-free queries ----
  int iObterVersaoDLL(char* szVersion);

  // ---- Members shared by several modules ----
  // Built first: every printer operation goes through it.
  CCommand command;
  stSettings stSettings_;
  stLastStatus stLastStatus_;
  // Writes of the status record so far, and where the running call started counting them
  // (with the command runs, for the link failures a call leaves unrecorded).
  uint32_t dwStatusWrites = 0;
  uint32_t dwCallStatusWrites = 0;
  uint32_t dwCallCommandRuns = 0;
  uint32_t dwRunsAtLastWrite = 0;
  uint32_t dwCallStartWrites = 0;
  // The command runs and the refusals of the root when the running call started.
  uint32_t dwCallStartRuns = 0;
  uint32_t dwCallStartRootRefusals = 0;
  bool bRootRefusedInCall() const;
  int32_t iRefusedArgument_ = 0;
  void NoteStatusWrite();
  bool bCallCauseLogged = false;
  bool bOperationCauseNoted = false;
  std::string sOperationCause;
  std::string CauseSinceBaseline() const;
  // Lines that belong to no call's result (the data folder given up, a settings file or
  // element passed over, a setting not saved): written at once when the log is on, else when
  // it first opens.
  std::vector<std::string> pendingLoadLines;
  // Every such line said once: a save that fails at every call is not told at every call.
  std::vector<std::string> notedLoadLines;
  void NoteLoadLine(const std::string& sLine);
  void WritePendingLoadLine();
  CParamValidator validator;
  CCodePage codePage;  // caller's page to the printer's
  CLogFile log;
  // The second serial port, for the symbol reader, and what it has read.
  CSerialLink scannerLink;
  stSymbolState symbols;
  char szLogLine[kLogLineSize] = {};

  // Neighbours behind their seams: the null versions until those modules are built.
  IFiscalJournal* pJournal;
  IMfdSpreadCache* pSpreadCache;
  IMemoryRuns* pMemoryRuns;

  uint32_t dwBeginTick = 0;
  int32_t bFirstCommand = 1;
  int32_t iPrinterFamily = 2;
  int32_t iFiscalMemoryCapacity = 0;
  int32_t iProcessState = 0;
  // The COO of the voucher the withdrawal or change float in progress opened, as the printer
  // gave it; 0 while not known. Its recovery cancels that voucher only.
  int32_t iCashVoucherCoo = 0;
  // The COO of the credit or debit voucher whose instalment the journal recorded: its close
  // does not record it again.
  int32_t iInstalmentJournaledCoo = 0;
  // This call found the journal's day reduced by a Z the library never saw end, and set it
  // aside: its status record tells, as a Z's own would.
  bool bUnreducedDaySetAside = false;
  int32_t bJournalPathsPending = 1;
  int32_t bPerCommandPort = 0;
  uint16_t iSavedPort = 0;
  int32_t iSavedSpeed = 0;
  uint8_t bPostCommandHook = 0;
  uint8_t bSlipBusy = 0;
  // The folder of the cheque layout file (empty: the root folder, then the data folder).
  char szChequeFolder[1025] = {};
  uint8_t bStatusFixups = 0;
  uint8_t bPaperControl = 1;
  int32_t iFirmwareBuild = -1;
  CPrinterCache<4> szFirmwareBuild;
  int32_t bDSKeySupport = 0;
  CPrinterCache<21> szPrinterModel;
  CPrinterCache<9> szSoftwareVersion;
  CPrinterCache<9> szSoftwareDate;
  CPrinterCache<7> szSoftwareTime;
  char szSBVersion[9] = "#";
  int32_t bSBLinePending = 1;
  char szQuantityDecimals[4] = "3";
  char szPriceDecimals[4] = "2";
  int32_t bDecimalsKnown = 0;
  int32_t bDocStateChecked = 0;
  // The subtotal the printer answered after the last subtotal adjustment of the voucher in
  // progress (0 when none, and again when a voucher opens, closes or is cancelled).
  int64_t iNonFiscalSubtotal = 0;
  // Lines of blanks printed in a row (back to 0 when a credit or debit voucher or a managerial
  // report opens).
  int32_t iBlankLineRun = 0;
  // "T" or "F" once decided for this load.
  CPrinterCache<2> cNewDumpSupport;
  // Whatever the printer answers fits: 49 tax rates and six totalisers; 20 entries.
  CPrinterCache<55 * 23 + 1> szTaxRateTable;
  CPrinterCache<20 * 44 + 1> szPaymentTable;
  CPrinterCache<20 * 34 + 1> szNonFiscalTable;
  char szPrinterFolder[kFolderTextSize] = "#";
  int32_t bPortEverOpened = 0;
  int32_t iSavedReturnCode = 0;
  char szSintegraConfig[212] = {};
  char szPafDeveloperData[176] = {};
  uintptr_t hWindow = 0;
  // The rounding flags, asked once per load.
  int32_t bRoundingRead = 0;
  char acRoundingFlags[2] = {};
  // What the journal still owes the ticket in progress, asked again at its next calls.
  stTicketOwed ticketOwed;
  // The bar codes of the next message's lines, and the automatic application message.
  struct stMessageBarcode {
    int32_t bEnabled = 0;
    int32_t iType = 0;
    int32_t aiParam[4] = {};
  };
  stMessageBarcode stMessageBarcodes[8];
  int32_t bAutoAppMessage = 0;
  char szAutoAppMessage1[43] = {};
  char szAutoAppMessage2[43] = {};
  // The closing message prepared for the next QRT/ECF close, and its length (0: none).
  char szPendingMessage[kPendingMessageSize] = {};
  int32_t iPendingMessageLength = 0;
  // The last credit or debit voucher opened in QRT/ECF mode.
  stCcdInstalment stCcdInstalmentData;

 private:
  void ClearMembers();
  // The reduction's printer reset: logo off, reset, poll until the printer answers, logo back.
  void RunResetSequence();
  // The left-over journal day turned into its files, and the new day's header.
  int iGenerateLeftOverDay();
  void WriteDayHeader();
  int iSetSwitch(int iItem, int iValue);
  int iReadSerialForFolder(char* szSerial, size_t nSize);
  // As iPointJournalAtPrinterFolders, with the serial number query's failure recorded: the
  // begin step's own failure.
  int iPointJournalRecorded();

  std::unique_ptr<IFiscalJournal> pOwnJournal;
  std::unique_ptr<IMfdSpreadCache> pOwnSpreadCache;
  std::unique_ptr<IMemoryRuns> pOwnMemoryRuns;
};

// The library's application object (the one built at load; tests may install their own).
CNorvaneApp& App();
void SetAppInstance(CNorvaneApp* pApp);

}  // namespace norvane
