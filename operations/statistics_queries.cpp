// The printer's statistics (6/24): counts of printed lines by document kind, items sold and X
// readings, the states of the fiscal memory and of the detail-tape memory, and the
// microswitches. Every query sends the same command and writes its own data fields.
#include <initializer_list>
#include <string_view>

#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kCountWidth = 9;

// Data field n of the statistics reply: 9 lies after 15, 17 is one character.
std::string_view StatisticsField(const stStatisticsReply& reply, int iDataField) {
  if (iDataField >= 1 && iDataField <= 8) return SlotText(reply.aszData1to8[iDataField - 1]);
  if (iDataField == 9) return SlotText(reply.szData9);
  if (iDataField >= 10 && iDataField <= 15) return SlotText(reply.aszData10to15[iDataField - 10]);
  return {};
}

// 6/24 read and judged; a failure leaves the output as the caller gave it.
int iReadStatistics(CNorvaneApp& app, const char* szOut, stStatisticsReply& reply) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  if (iIsQrtProtocol() != 0) return qrt::iRouteLerEstatisticas(app, reply);
  return iRunJudged(app, 6, 24, Selector(0), reply, eResultPolicy::kFailureIsOne);
}

// The data fields given, nine digits each, one after the other.
int iWriteCounts(CNorvaneApp& app, char* szOut, size_t nSize, std::initializer_list<int> fields) {
  stStatisticsReply reply{};
  if (int iResult = iReadStatistics(app, szOut, reply)) return iResult;
  COutputText out(szOut, nSize);
  for (int iField : fields) out.Number(iNumberOf(StatisticsField(reply, iField)), kCountWidth);
  return 0;
}

}  // namespace

int CNorvaneApp::iObterLinhasImpressas(char* szOut) {
  return iWriteCounts(*this, szOut, kCountSize, {1});
}

int CNorvaneApp::iObterLinhasImpressasVendas(char* szOut) {
  return iWriteCounts(*this, szOut, kCountSize, {2});
}

int CNorvaneApp::iObterLinhasImpressasRG(char* szOut) {
  return iWriteCounts(*this, szOut, kCountSize, {3});
}

int CNorvaneApp::iObterLinhasImpressasCCD(char* szOut) {
  return iWriteCounts(*this, szOut, kCountSize, {4});
}

int CNorvaneApp::iObterLinhasImpressasPagamentos(char* szOut) {
  return iWriteCounts(*this, szOut, kCountSize, {5});
}

int CNorvaneApp::iObterTotalItensVendidos(char* szOut) {
  return iWriteCounts(*this, szOut, kCountSize, {8});
}

int CNorvaneApp::iObterTotalLeiturasXImpressas(char* szOut) {
  return iWriteCounts(*this, szOut, kCountSize, {9});
}

int CNorvaneApp::iObterEstadoMemoriaFiscal(char* szOut) {
  return iWriteCounts(*this, szOut, kMemoryStateSize, {11, 12});
}

int CNorvaneApp::iObterEstadoMFD(char* szOut) {
  return iWriteCounts(*this, szOut, kMemoryStateSize, {14, 15});
}

int CNorvaneApp::iObterEstadoMicrochaves(char* szOut) {
  stStatisticsReply reply{};
  if (int iResult = iReadStatistics(*this, szOut, reply)) return iResult;
  const char cState = reply.cData17;
  COutputText(szOut, kSwitchStateSize).Cut(std::string_view(&cState, cState != '\0' ? 1 : 0), 1);
  return 0;
}

}  // namespace norvane
