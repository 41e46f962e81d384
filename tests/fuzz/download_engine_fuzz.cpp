// The memory downloads against a simulated printer whose replies the input alters one by one.
// The first byte picks the download (fiscal memory by the record dump or the old dump, the
// whole detail tape, the detail tape by dates, by CRZ through KORVA_Obter_Arquivo_MFD or by
// COO: its low seven bits) and, with bit 7, asks the detail tape by dates or by COO together
// with the fiscal memory (the pair of files of KORVA_Obter_Arquivos_Binarios); the second byte
// picks the printer (build and model: default generation, generation 3 or 4).
// Then one byte per memory request (0911, 090E, 0940 to 0943), low three bits: 0 and 1 as
// answered, 2 a return code (the next word), 3 silence, 4 the block cut by the next byte, 5
// the block grown by the next byte's count of bytes, 6 the position text (or the length text)
// replaced by the next word, 7 the more flag turned over. Past the input every request is
// answered as it stands.
// Properties: the requests stay within a bound of the fault-free download's; a failure (1)
// leaves the earlier file under each final name as it was (both of a pair) and a code in the
// status record; no partial file or folder is left beside them; a pair that downloads makes
// both files; the same call with the printer answering again succeeds and writes exactly the
// fault-free files; a range dump that downloaded goes through the run over caller files (with
// its pair's fiscal memory), which leaves its mirror only when it answers 0.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/folders.h"
#include "frame/norvane_app.h"
#include "fuzz/fuzz_support.h"
#include "norvane.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "sim/link_harness.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/mfd_dump_memory.h"

namespace {

using namespace norvane;
using namespace norvane::fuzz;

enum eForm : int { kMfRecordDump, kMfOldDump, kWholeTape, kTapeByDates, kTapeByCrz, kTapeByCoo, kForms };

struct stPrinterPick {
  const char* szBuild;
  const char* szModel;
  int iGeneration;  // 1 default (and 2), 3, 4
};
constexpr stPrinterPick kPrinters[] = {
    {"300", "RQ-P59 RIDI", 2}, {"280", "RQ-P59 RIDI", 2}, {"279", "RQ-P59 KX", 1},
    {"292", "RQ-P59 RIDI", 2}, {"300", "RQ-P59 DIDOZ", 3}, {"300", "RQ-N550G", 4},
};

const int kDay = test::MfdDayNumber(2024, 3, 2);
constexpr char kEarlier[] = "earlier file";
// A plain name: the fiscal-memory dump puts it in the data folder.
constexpr char kMfName[] = "mf_fuzz.bin";
// The fiscal memory of a pair, beside its detail tape.
constexpr char kPairMfName[] = "\\out\\pair_mf.bin";
constexpr char kNone[] = "<none>";

// The detail-tape downloads that KORVA_Obter_Arquivos_Binarios makes, which may ask the pair.
bool bPairable(int iForm) { return iForm == kTapeByDates || iForm == kTapeByCoo; }

const char* FinalName(int iForm) {
  switch (iForm) {
    case kMfRecordDump:
    case kMfOldDump:
      return kMfName;
    case kWholeTape:
      return "\\out\\whole.bin";
    case kTapeByCrz:
      return "\\out\\fita_CRZ_1_2.bin";
    default:
      break;
  }
  return "\\out\\range.bin";
}

int Call(int iForm, bool bPair) {
  const char* szMf = bPair ? kPairMfName : "";
  switch (iForm) {
    case kMfRecordDump:
    case kMfOldDump:
      return KORVA_Salvar_Binario_MF(kMfName);
    case kWholeTape:
      return KORVA_Obter_Arquivo_Binario_MFD("\\out\\whole.bin");
    case kTapeByDates:
      return KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, szMf, "\\out\\range.bin");
    case kTapeByCrz:
      return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\fita");
    default:
      break;
  }
  return KORVA_Obter_Arquivos_Binarios("1", "4", 2, szMf, "\\out\\range.bin");
}

std::string FileOf(const std::string& sHost) {
  std::ifstream in(sHost, std::ios::binary);
  if (!in) return kNone;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The printer's memories: a small fiscal memory with the reductions of two days, a whole
// detail tape of eight blocks (the third not written) and the five documents of those days for
// the readings, each day from its opening to its reduction.
void Fill(test::CSimMemory& memory, const stPrinterPick& printer, int iForm) {
  test::stSimPrinterState state;
  state.sBuild = iForm == kMfOldDump ? "250" : printer.szBuild;
  state.sModel = printer.szModel;
  state.iTapeUsed = 524288;
  state.iTapeState = 600000;
  memory.SetState(state);

  const test::eMfGeneration eMfGen = printer.iGeneration == 3   ? test::eMfGeneration::Gen3
                               : printer.iGeneration == 4 ? test::eMfGeneration::Gen4
                                                          : test::eMfGeneration::Default;
  test::CMfScenario mf(eMfGen, false);
  test::stMfIdentification id;
  id.sSerial = state.sSerial;
  id.sModel = printer.szModel;
  mf.Add(test::stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Add(test::stMfVersion{0, 1, 0, 6}, 12, 40);
  // The reductions closing the two days of the documents: the date downloads of the builds
  // below 300 find their COO range in them.
  test::stMfReduction first, second;
  first.uCrz = 1;
  first.uCoo = 2;
  first.uCro = 1;
  second.uCrz = 2;
  second.uCoo = 5;
  second.uCro = 1;
  mf.Add(first, kDay - 1, 80000).Add(second, kDay, 80000).Marker();
  const test::stMfPrinterMemory image = test::MfPrinterMemory(mf);
  test::stSimFiscalMemory simMf;
  // Generations 3 and 4 dump their fiscal memory behind the printer's header, which names the
  // printer's generation and serial.
  simMf.header = printer.iGeneration >= 3 ? test::MfHeader(eMfGen, state.sSerial) : image.header;
  for (const test::stMfReadRecord& r : image.records) {
    simMf.records.push_back({static_cast<uint16_t>(r.uArea), static_cast<uint16_t>(r.uDay), r.uTime, r.data});
  }
  simMf.closing = image.closing;
  memory.SetFiscalMemory(simMf);

  const int iBuild = std::stoi(printer.szBuild);
  std::string sStream(5 * test::MfdMemoryBlockSize(iBuild), 's');
  for (size_t i = 0; i < sStream.size(); ++i) sStream[i] = static_cast<char>('a' + i % 23);
  test::stMfdMemoryOptions options;
  options.unwritten = {2};
  const test::stMfdMemoryImage tape = test::MfdMemoryImage(
      printer.iGeneration == 4 ? test::eMfdMemoryGeneration::Gen4 : test::eMfdMemoryGeneration::Gen3,
      iBuild, sStream, options);
  std::vector<test::stSimTapeBlock> blocks;
  for (const test::stMfdMemoryBlock& b : tape.blocks) {
    blocks.push_back({b.uPosition, b.data, b.bWritten, b.bNewPosition});
  }
  memory.SetTapeMemory(test::TapeOf(std::move(blocks), tape.trailer));

  test::CMfdDumpBuilder builder(test::eMfdGeneration::Default);
  builder.EcfIdentification({kDay, 100});
  test::stSimRangeMemory range;
  range.iGeneration = printer.iGeneration >= 3 ? printer.iGeneration : 0;
  range.sPreamble = builder.Data();
  // Each day begins with its opening, whose day number the builds below 300 read at byte 2.
  auto opening = [](int iDay, const char* szText) {
    return std::string("\x08\x00", 2) + static_cast<char>(iDay & 0xFF) +
           static_cast<char>((iDay >> 8) & 0xFF) + szText;
  };
  range.documents = {{1, 1, kDay - 1, opening(kDay - 1, "day one")},
                     {2, 1, kDay - 1, "reduction one"},
                     {3, 2, kDay, opening(kDay, "day two")},
                     {4, 2, kDay, "more"},
                     {5, 2, kDay, "reduction two"}};
  memory.SetRangeMemory(range);
}

bool bMemoryCommand(uint16_t wCommand) {
  return wCommand == 0x0911 || wCommand == 0x090E || (wCommand >= 0x0940 && wCommand <= 0x0943);
}

// Alters one reply as the input's byte says.
std::optional<test::stSimReply> Altered(const test::stSimRequest& request,
                                        std::optional<test::stSimReply> reply, CInput& input) {
  const uint8_t bOp = input.Byte() & 7;
  test::stSimReply changed;
  switch (bOp) {
    case 2:
      changed.wReturnCode = input.Word();
      return changed;
    case 3:
      changed.eFault = test::eSimFault::kSilence;
      return changed;
    default:
      break;
  }
  if (bOp < 4 || !reply.has_value() || reply->data.empty()) return reply;
  // The block: the first field of a 090E reply, the last of the others.
  std::string& sBlock = request.wCommand == 0x090E ? reply->data.front() : reply->data.back();
  switch (bOp) {
    case 4:
      sBlock.resize(sBlock.size() - std::min<size_t>(sBlock.size(), input.Byte()));
      break;
    case 5:
      sBlock.append(input.Byte(), static_cast<char>(input.Byte()));
      break;
    case 6: {
      std::string& sNumber = request.wCommand == 0x090E ? reply->data.back()
                             : reply->data.size() >= 2  ? reply->data[reply->data.size() - 2]
                                                        : reply->data.front();
      sNumber = std::to_string(input.Word());
      break;
    }
    default: {
      std::string& sMore = request.wCommand == 0x090E && reply->data.size() >= 2 ? reply->data[1]
                                                                                   : reply->data.front();
      sMore = sMore == "S" ? "N" : "S";
      break;
    }
  }
  return reply;
}

struct stRun {
  int iResult = 0;
  int iRequests = 0;
  std::string sFile;
  std::string sMfFile = kNone;  // the pair's fiscal memory
  stLastStatus status;
};

// One download on a fresh application with the memories; with pInput, the replies altered.
stRun Download(int iForm, bool bPair, const stPrinterPick& printer, CInput* pInput, bool bEarlierFile) {
  stFuzzWorld& world = World();
  test::ResetPrinterLink();
  test::CSimPrinter sim;
  test::CSimMemory memory;
  memory.Install(sim);
  Fill(memory, printer, iForm);
  stRun run;
  sim.SetHandler([&](const test::stSimRequest& request) -> std::optional<test::stSimReply> {
    std::optional<test::stSimReply> reply = memory.Answer(request);
    if (!bMemoryCommand(request.wCommand)) return reply;
    ++run.iRequests;
    return pInput != nullptr ? Altered(request, std::move(reply), *pInput) : reply;
  });
  test::ConnectFakePort(world.port, sim);
  auto pApp = std::make_unique<CNorvaneApp>();
  SetAppInstance(pApp.get());
  std::string sFinal = FinalName(iForm);
  if (sFinal == kMfName) {
    char szData[kFolderTextSize] = "";
    pApp->iGetDataPath(szData, sizeof szData);
    sFinal = szData + sFinal;
  }
  sFinal = world.env.Host(sFinal);
  EnsureHostFolder(world.env.Host("\\out"));
  EnsureHostFolder(FolderOf(sFinal));
  const std::string sMfFinal = world.env.Host(kPairMfName);
  for (const std::string& sName : {sFinal, sMfFinal}) Env()->DeleteFile(sName);
  if (bEarlierFile) {
    ReplaceFileAtomically(sFinal, kEarlier);
    if (bPair) ReplaceFileAtomically(sMfFinal, kEarlier);
  }
  pApp->iOpenPort(1, 9600, "n", 8, 1);
  run.iResult = Call(iForm, bPair);
  const stLastStatus status = pApp->LastStatus();
  run.status = status;
  if (run.iResult != 0) {
    Check(status.iParamError != 0 || status.iLinkResult != 0 || status.iReturnCode != 0,
          "a failed download says why in the status record");
  }
  run.sFile = FileOf(sFinal);
  if (bPair) run.sMfFile = FileOf(sMfFinal);
  std::vector<stFolderEntry> entries;
  Env()->ListFolder(world.env.Host("\\out"), entries);
  for (const stFolderEntry& e : entries) {
    Check(e.sName.find(".partial") == std::string::npos && e.sName.find(".tmp") == std::string::npos,
          "no partial file or folder is left beside the files");
  }
  pApp.reset();
  SetAppInstance(nullptr);
  test::ResetPrinterLink();
  world.port.printer = nullptr;
  return run;
}

// The run over caller files on a downloaded range dump (and the fiscal memory downloaded with
// it, when not empty): its mirror only after a 0.
void GenerateFrom(const std::string& sDump, const std::string& sMf, int iForm) {
  stFuzzWorld& world = World();
  const std::string sMirror = world.env.Host("\\out\\gen_ESP.txt");
  Env()->DeleteFile(sMirror);
  auto pApp = std::make_unique<CNorvaneApp>();
  SetAppInstance(pApp.get());
  const bool bCrz = iForm == kTapeByCrz;
  const int iResult = KORVA_Obter_Dados_Arquivos_MF_MFD(bCrz ? "1" : "02032024", bCrz ? "2" : "02032024",
                                                        bCrz ? 1 : 0, 0xFF, 0, 0, "\\out\\gen", sMf.c_str(),
                                                        sDump.c_str());
  Check(iResult == 0 || iResult == 1, "the run answers 0 or 1");
  if (iResult != 0) Check(!Env()->Exists(sMirror), "a failed run leaves no mirror");
  pApp.reset();
  SetAppInstance(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  CInput input(pData, nSize);
  const uint8_t bFormByte = input.Byte();
  const int iForm = (bFormByte & 0x7F) % kForms;
  const bool bPair = (bFormByte & 0x80) != 0 && bPairable(iForm);
  const stPrinterPick& printer = kPrinters[input.Byte() % std::size(kPrinters)];
  const int iPrinter = static_cast<int>(&printer - kPrinters);

  // The fault-free download of this form, printer and pair, once.
  static std::map<std::tuple<int, int, bool>, stRun> references;
  const auto key = std::make_tuple(iForm, iPrinter, bPair);
  auto it = references.find(key);
  if (it == references.end()) it = references.emplace(key, Download(iForm, bPair, printer, nullptr, false)).first;
  const stRun& reference = it->second;

  const size_t nOps = nSize;
  const stRun faulty = Download(iForm, bPair, printer, &input, true);
  // With NORVANE_FUZZ_COUNTS set, each input says which paths it reached (a replay shows that
  // a seed gets a download through).
  if (std::getenv("NORVANE_FUZZ_COUNTS") != nullptr) {
    static const char* const kFormNames[kForms] = {"mf_record", "mf_old", "whole",
                                                  "dates",     "crz",    "coo"};
    std::printf("download_engine: form %s%s build %s generation %d: reference %d, altered %d "
                "(status %X/%d/%X), file of %zu bytes\n",
                kFormNames[iForm], bPair ? " pair" : "", printer.szBuild, printer.iGeneration, reference.iResult,
                faulty.iResult, static_cast<unsigned>(faulty.status.iParamError),
                static_cast<int>(faulty.status.iLinkResult),
                static_cast<unsigned>(faulty.status.iReturnCode), faulty.sFile.size());
    std::fflush(stdout);
  }
  Check(faulty.iRequests <= static_cast<int>(nOps) + 3 * reference.iRequests + 40,
        "the requests stay bounded");
  if (faulty.iResult != 0) {
    Check(faulty.sFile == kEarlier, "a failure leaves the earlier file");
    if (bPair) Check(faulty.sMfFile == kEarlier, "a failure leaves the earlier file of the pair's other name");
  } else if (bPair) {
    for (const std::string* p : {&faulty.sFile, &faulty.sMfFile}) {
      Check(*p != kEarlier && *p != kNone && !p->empty(), "a pair that downloads makes both files");
    }
  }
  if (reference.iResult != 0) return 0;  // a form the printer cannot serve

  const stRun again = Download(iForm, bPair, printer, nullptr, false);
  Check(again.iResult == 0, "the next call works");
  Check(again.sFile == reference.sFile, "and writes the whole file");
  Check(again.sMfFile == reference.sMfFile, "and the whole fiscal memory of a pair");

  if (faulty.iResult == 0 && (iForm == kTapeByDates || iForm == kTapeByCrz || iForm == kTapeByCoo)) {
    const std::string sDump = "\\out\\gen_dump.bin";
    ReplaceFileAtomically(World().env.Host(sDump), faulty.sFile);
    std::string sMf;
    if (bPair) {
      sMf = "\\out\\gen_mf.bin";
      ReplaceFileAtomically(World().env.Host(sMf), faulty.sMfFile);
    }
    GenerateFrom(sDump, sMf, iForm);
  }
  return 0;
}
