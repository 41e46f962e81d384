// mfd_synth: writes synthetic detail-tape dumps from a seed, and the seed corpora of the
// detail-tape fuzz targets.
//
// --help tells every option. The generation 4 seeds (g4_*) are inputs of the mfd4_run target as they stand: the counter
// choice byte, then the dump.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "frame/version.h"
#include "platform/env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"

using namespace norvane::test;

namespace {

// Days counted with 2000-01-01 as day 0: the 24 years to 2024-01-01 give 24 * 365 + 6 leap days =
// 8766, and one more day gives 8767. The stamps of both builders' hand-made records hang on it, so
// the seeds come out the same on each run.
constexpr int kDay = 8767;  // 2024-01-02

// Goes to standard error behind the reason for a refused command line, and to standard output
// ahead of kHelp for --help.
constexpr char kUsage[] =
    "usage: mfd_synth [--gen default|3|4] [--seed N] (--days N | --size N[K|M|G]) --out FILE\n"
    "       mfd_synth --seeds DIR\n"
    "       mfd_synth --help | --version\n";

// The exit statuses promised at its end are kept by the returns below: Usage gives 2, WriteSeeds
// and both dump paths give 0 or 1. A change to one of those needs a change here.
constexpr char kHelp[] =
    "Writes a synthetic detail-tape (MFD) dump of random days, as the printer hands it out, or\n"
    "the seed files of the detail-tape fuzz targets.\n"
    "\n"
    "  --gen default|3|4  the generation of the dump (default by default)\n"
    "  --seed N           the seed of the random days (1 by default): the same seed gives the\n"
    "                     same dump\n"
    "  --days N           N days of documents (coupons, vouchers, reports, events, X and Z)\n"
    "  --size N[K|M|G]    days until the dump reaches N bytes (K, M, G: binary multiples)\n"
    "  --out FILE         the dump to write; it is written as it grows, so any size fits\n"
    "  --seeds DIR        writes the seed files of every generation into DIR (made when\n"
    "                     missing); the g4_ seeds start with the counter choice byte\n"
    "  --help             shows this text and exits\n"
    "  --version          shows the version and exits\n"
    "\n"
    "A relative FILE or DIR is taken from the working folder.\n"
    "Exit status: 0 when every file was written; 1 when one could not be (the reason on\n"
    "standard error); 2 for a wrong command line.\n";

// Returns the exit status, so main can leave with "return Usage(...)" in one step.
int Usage(const std::string& sWhy) {
  std::fprintf(stderr, "mfd_synth: %s\n%s", sWhy.c_str(), kUsage);
  return 2;
}

// Takes a whole decimal number up to llMax. The first character is tested by hand because strtoull
// skips blanks and accepts a sign: "-1" would come back as the largest value instead of an error.
// errno is cleared first since strtoull sets it on overflow but does not reset it on success.
// llOut is left alone on failure.
bool bUnsigned(const char* sz, uint64_t llMax, uint64_t& llOut) {
  if (*sz < '0' || *sz > '9') return false;
  char* pEnd = nullptr;
  errno = 0;
  const unsigned long long ll = std::strtoull(sz, &pEnd, 10);
  if (errno != 0 || *pEnd != '\0' || ll > llMax) return false;
  llOut = ll;
  return true;
}

// A number with at most one binary suffix: "128M" gives 128 * 1048576 = 134217728, while "1KB"
// fails because the B is still there once the K is consumed. Zero passes here; main refuses it.
bool ParseSize(const char* sz, uint64_t& llOut) {
  if (*sz < '0' || *sz > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(sz, &end, 10);
  if (errno != 0 || end == sz) return false;
  uint64_t mult = 1;
  // The comma operator puts both steps, the multiplier and the move past the suffix, under the one
  // condition.
  if (*end == 'K' || *end == 'k') mult = 1ULL << 10, ++end;
  else if (*end == 'M' || *end == 'm') mult = 1ULL << 20, ++end;
  else if (*end == 'G' || *end == 'g') mult = 1ULL << 30, ++end;
  // Dividing instead of multiplying keeps the test itself from overflowing: with G the limit is
  // 17179869183, as 17179869184 * 2^30 would be 2^64 and wrap to 0.
  if (*end != '\0' || v > UINT64_MAX / mult) return false;
  llOut = v * mult;
  return true;
}

// Open uses the seconds from 100 to 3601, so the bodies below start at 4000 or later to keep the
// stamps rising through the dump.
stMfdStamp T(int iSeconds) { return {kDay, iSeconds, false}; }

// The start every small dump shares: header, identification, day opening.
void Open(CMfdDumpBuilder& b) {
  // The layout '4' chosen here binds Close, which has to write the tables for the same layout. In
  // the other header 2012024 is the date 02-01-2024 as a number, its leading zero gone.
  if (b.Generation() == eMfdGeneration::Gen3) b.Gen3Header('4');
  else b.FileHeader('M', 2, 'D', 2012024, 2012024);
  b.EcfIdentification(T(100)).UserIdentification(T(110));
  if (b.Generation() == eMfdGeneration::Gen3) b.ConfigurationEvent();
  b.DayOpening(T(3600), T(3601));
}

// Counterpart of Open. In generation 3 the text tables stand behind the end mark, and false asks
// for the form of any layout but '3', in step with the '4' that Open wrote.
void Close(CMfdDumpBuilder& b) {
  if (b.Generation() == eMfdGeneration::Gen3) b.EndErased().KeyedTextTables(false);
  else b.EndKO();
}

// Sets four fields and leaves the rest at their defaults; callers fill in key, code or form
// afterwards. A quantity of 1000 is one unit: in Credito a price of 3000 at 1000 is settled by
// payments of 1000 and 2000.
stMfdItem Item(const char* szTax, int64_t llPrice, int64_t llQuantity) {
  stMfdItem it;
  it.sTax = szTax;
  it.llUnitPrice = llPrice;
  it.llQuantity = llQuantity;
  it.sDescription = "ITEM " + std::string(szTax);
  return it;
}

// Crosses 5 prices with 6 quantities for 30 items, while i turns the other properties at their own
// pace: tax every 9, form every 3, unit every 2, one-line every 4. As 9 is a multiple of 3, a
// given tax meets the same form each time; adding or removing a tax changes these pairings.
void CupomItems(CMfdDumpBuilder& b) {
  b.BeginCupom(T(4000));
  const char* taxes[] = {"Ta", "Tb", "Sc", "F1", "I1", "N1", "FS1", "IS1", "NS1"};
  int i = 0;
  // The prices need 1, 2, 3, 4 and 5 bytes, so each step asks for a wider number.
  for (int64_t price : {5LL, 0x1234LL, 0x123456LL, 0x12345678LL, 0x123456789ALL}) {
    for (int64_t qty : {1000LL, 20000LL, 200LL, 0x1234LL, 0x123456LL, 0x1234567LL}) {
      stMfdItem it = Item(taxes[i % 9], price, qty);
      it.eForm = static_cast<eCodeForm>(i % 3);
      it.sCode = it.eForm == eCodeForm::Plain ? "ABC" + std::to_string(i)
                 : it.eForm == eCodeForm::Packed ? std::to_string(12345 + i) : "7891032547698";
      it.sUnit = i % 2 ? "UN" : "";
      it.bOneLine = i % 4 == 0;
      // Odd items get the keys 201, 203 and so on up to 229; even ones keep their text in the
      // record. Both kinds thus stand side by side in one generation 3 coupon.
      if (b.Generation() == eMfdGeneration::Gen3 && i % 2) it.iKey = 200 + i;
      b.Item(it);
      ++i;
    }
  }
  if (b.Generation() == eMfdGeneration::Gen3) {
    stMfdItem it = Item("Ta", 1234, 1500);
    it.iDecimalsByte = 7;  // three quantity and price decimals, rounding
    b.Item(it).RepeatItem();
  }
  // 900000000000 does not fit in 32 bits, so the payment too needs a five-byte amount.
  b.Payment(1, 900000000000LL).EndCupom(T(4100));
}

// Each cancellation repeats the first flag of the adjustment right before it. The last item
// adjustment and the last subtotal adjustment have no cancellation, so the coupon ends with both
// undone and standing ones.
void CupomAdjustments(CMfdDumpBuilder& b) {
  b.BeginCupom(T(4000)).Item(Item("Ta", 1000, 1000)).ItemAdjustment(false, false, 100)
      .CancelItemAdjustment(false).ItemAdjustment(true, true, 500).CancelItemAdjustment(true)
      .Item(Item("Sc", 2000, 1000)).ItemAdjustment(false, true, 1000)
      .SubtotalAdjustment(false, false, 50).CancelSubtotalAdjustment(false)
      .SubtotalAdjustment(true, true, 200).CancelSubtotalAdjustment(true)
      .SubtotalAdjustment(false, true, 1000).Payment(1, 5000).EndCupom(T(4100));
}

// 520 items put the cancelled indexes on both sides of 255, beyond what one byte can count. Whole
// and partial cancellations name different items. The prices 100 to 619 sum to 186940, so the
// payment of 1000000 covers the coupon whatever is cancelled.
void CupomCancellations(CMfdDumpBuilder& b) {
  b.BeginCupom(T(4000));
  for (int i = 0; i < 520; ++i) b.Item(Item(i % 2 ? "Ta" : "Sc", 100 + i, 1000));
  b.CancelItem(0, 0).CancelItem(3, 1).CancelItem(300, 1).CancelItem(515, 2);
  b.CancelItemPart(1, 500).CancelItemPart(400, 100).CancelItemPart(518, 0x123);
  b.Payment(1, 1000000).EndCupom(T(4100));
}

// The consumer is given twice, before the first item and again after it with empty address fields.
// Power failure and recovery fall between payment and end, at 4050 within 4000 to 4100. The second
// coupon is cancelled while still open, unlike those in Cancelamentos, which are closed first.
void CupomPayments(CMfdDumpBuilder& b) {
  b.BeginCupom(T(4000)).Consumer({"12345678909", "FULANO", "RUA X", "BAIRRO"}).Operator("CAIXA 2")
      .Item(Item("Ta", 1000, 1000)).Consumer({"98765432100", "BELTRANO", "", ""})
      .TextLine("LINHA ANTES DO PAGAMENTO");
  for (int m = 1; m <= 3; ++m) b.Payment(m, 500);
  b.TextLine("OBRIGADO").PowerFailure(kDay, 4050, 1).Recovery(0).EndCupom(T(4100), true);
  b.BeginCupom(T(4200)).Item(Item("Tb", 300, 1000)).Payment(1, 300).CancelCupom().EndCupom(T(4300));
}

// Items are cancelled by index after later ones were added, so a reader has to look back instead
// of dropping the newest. The second document is cancelled before its end.
void NaoFiscal(CMfdDumpBuilder& b) {
  b.BeginNaoFiscal(T(4000)).NfItem(3, 1000).NfItemAdjustment(false, true, 1000).NfCancelItemAdjustment(false)
      .NfItem(1, 500).NfItemAdjustment(true, false, 20).NfCancelItemAdjustment(true).NfItem(2, 700).NfCancelItem(0)
      .NfItem(3, 100).NfCancelItem(1).SubtotalAdjustment(false, true, 1000).Payment(1, 2000)
      .TextLine("RECIBO").EndNaoFiscal(T(4100));
  b.BeginNaoFiscal(T(4200)).NfItem(3, 100).Payment(2, 100).CancelNaoFiscal().EndNaoFiscal(T(4300));
}

// The coupon comes first so that the vouchers have something to refer to; it is paid in two parts,
// 1000 + 2000 = 3000, both with payment 3. The voucher issued again repeats the numbers 2, 3 of
// the one right before it.
void Credito(CMfdDumpBuilder& b) {
  b.BeginCupom(T(4000)).Item(Item("Ta", 3000, 1000)).Payment(3, 1000).Payment(3, 2000).EndCupom(T(4010));
  b.CreditVoucher(T(4100), T(4110), 1, 1, {"CARTAO", "VIA LOJA"}, 2);
  b.CreditVoucher(T(4200), T(4210), 2, 3, {"CARTAO"});
  b.CreditVoucherAgain(T(4250), T(4260), 2, 3, {"NOVA VIA"});
  b.CreditVoucherReversal(T(4300), T(4310), 2, 1);
}

// Seven reports with a different programming number in each, two of them without text lines and
// one with twenty. Reports4 takes the other way and puts its programming lines into a single
// report.
void Gerencial(CMfdDumpBuilder& b) {
  b.Gerencial(T(4000), T(4010), 1, {"A", "B"}, {1723, "Ticket", 4, 1});
  b.Gerencial(T(4100), T(4110), 1, {"C"}, {1724, "", 1, 1700});
  b.Gerencial(T(4200), T(4210), 2, {}, {1725, "", 0, 1});
  b.Gerencial(T(4300), T(4310), 1, {}, {1727, "Pagamento", 5, 0});
  b.Gerencial(T(4400), T(4410), 2, std::vector<std::string>(20, "LINHA"), {1729, "Vendas", 3, 0});
  b.Gerencial(T(4500), T(4510), 1, {"D"}, {1883, "OPERADOR 7", 0, 0});
  b.Gerencial(T(4600), T(4610), 1, {"E"}, {1901, "", 0, 1});
}

// "Last" means the document just closed, so each cancellation must stay right behind its own
// document. The first coupon shows how to read the adjustment flags: 1000 with (false, false, 100)
// is paid with 900, a deduction by amount.
void Cancelamentos(CMfdDumpBuilder& b) {
  b.BeginCupom(T(4000)).Item(Item("Ta", 1000, 1000)).SubtotalAdjustment(false, false, 100).Payment(1, 900)
      .EndCupom(T(4010));
  b.CancelLastCupom(T(4100), T(4110));
  b.BeginNaoFiscal(T(4200)).NfItem(3, 1000).Payment(1, 1000).EndNaoFiscal(T(4210));
  b.CancelLastNaoFiscal(T(4300), T(4310));
  b.BeginCupom(T(4400)).Item(Item("Ta", 3000, 1000)).Payment(1, 3000).EndCupom(T(4410));
  b.PaymentReversal(T(4500), T(4510), 1, 3, 1000).PaymentReversal(T(4600), T(4610), 1, 2, -1);
}

// The reduction stands last because it closes the day the readings belong to. Its second argument
// carries kDay + 1, so the dump also holds a change of date.
void Readings(CMfdDumpBuilder& b) {
  b.LeituraX(T(4000), T(4010), {400000, 10, 1, 100}).LeituraMemoriaFiscal(T(4100), T(4110));
  b.InterventionEntry(T(4200), T(4210)).InterventionExit(T(4300), T(4310));
  b.ReducaoZ(T(4400), {kDay + 1, 100, true});
}

// The failure and recovery kinds 0 and 2 happen inside the coupon. Kind 1 is added between
// documents, after the coupon's end, and for generation 3 alone.
void Events(CMfdDumpBuilder& b) {
  b.BeginCupom(T(4000)).Item(Item("Ta", 100, 1000)).PowerFailure(kDay, 4001, 0).PowerFailure(kDay, 4002, 2)
      .HardwareBlock(1, 0xDEADBEEF, "ERRO", 7).Recovery(0).Recovery(2).Payment(1, 100).EndCupom(T(4100));
  if (b.Generation() == eMfdGeneration::Gen3) b.PowerFailure(kDay, 4200, 1).Recovery(1);
}

// Counts over the whole run and is not reset; WriteFile only asks whether it was still 0.
int s_iWriteFailures = 0;

// The first failure is told with its reason; the seed run counts the others.
bool WriteFile(const std::string& sPath, const Bytes& data) {
  // Cleared so that the message below cannot show the reason of some earlier, unrelated call.
  errno = 0;
  std::unique_ptr<norvane::CRawFile> pFile = norvane::Env()->OpenFile(
      sPath, norvane::kOpenWrite | norvane::kOpenCreate | norvane::kOpenTruncate, 0644);
  bool bOk = pFile != nullptr;
  if (bOk) {
    // A short write counts as a failure too, not just an error return.
    bOk = pFile->Write(data.data(), data.size()) == static_cast<int64_t>(data.size());
    // Close stands on the left of && so that it runs even after a failed write; swapped, the file
    // would be left unclosed in that case. A failure to close also makes the file count as not
    // written.
    bOk = pFile->Close() && bOk;
  }
  if (!bOk && s_iWriteFailures++ == 0) {
    std::fprintf(stderr, "mfd_synth: cannot write %s: %s\n", sPath.c_str(), std::strerror(errno));
  }
  return bOk;
}

// --- Generation 4 ---

stMfd4Stamp T4(int iSeconds) { return {kDay, iSeconds}; }

// Leaves the dump without an end, so a caller can append documents, choose the end mark or cut the
// data.
void Records4(CMfd4DumpBuilder& b) { Mfd4RecordsBetweenDocuments(b, kDay); }

// Every reading, report and reduction once: a Relatório Gerencial with every programming line
// and text lines with count bytes, a fiscal-memory reading, an X reading and a Z.
void Reports4(CMfd4DumpBuilder& b) {
  stMfd4Gerencial report;
  report.iReport = 2;
  report.ucFlags = 1;
  report.programming = {{1723, 1, 4, "VALE", 0},    {1724, 1, 0, "", 1750},  {1724, 2, 0, "", 300},
                        {1725, 1, 0, "", 0},        {1727, 1, 5, "ENTRADA", 0}, {1729, 0, 3, "VENDAS", 0},
                        {1883, 0, 0, "OPERADOR", 0}, {1901, 1, 0, "", 0},    {1964, 0, 0, "", 0x040A}};
  // Twelve lines numbered 1993 to 2004, with the second field going round 1, 2, 3.
  for (int i = 0; i < 12; ++i) {
    const std::string sText = "LINHA \xDB" + std::to_string(i) + "\r";  // a block character, a carriage return
    report.lines.push_back({static_cast<uint16_t>(1993 + i), static_cast<uint8_t>(1 + i % 3), sText, ""});
  }
  // Line number 0 and an empty text leave the content to the raw bytes: 2 + 2 + 4 + 1 = 9 of them.
  // The gerencial_hostile seed uses the same way in for its unknown templates.
  report.lines.push_back({0, 0, "", MfdLe(1902, 2) + MfdLe(kDay, 2) + MfdLe(4000, 4) + Bytes(1, '\0')});
  b.Gerencial(T4(3000), T4(3010), report);
  b.Gerencial(T4(3100), T4(3110), stMfd4Gerencial{3, {}, {{1993, 1, "VENDAS", ""}}, 0, 0});
  b.FiscalMemoryReading(T4(3200), T4(3210), 0x40, MfdLe(1883, 2) + MfdText("LMF") + MfdLe(0x0707, 2));
  // The totals are set before the X reading and the Z are written, so that these have amounts
  // other than zero to draw on.
  b.Totals().day[0] = 123456;
  b.Totals().rates[2] = 5000;
  b.XReading(T4(3300), T4(3310), {360000, 10, 1, 100, 9000}, 0x40);
  b.ReductionZ(T4(3400), T4(3410), {400000, 10, 1, 100, 9000});
  // Has to follow the Z: the closed day gives way to the next one, and the X reading after it
  // carries stamps of that new day.
  b.SetMovementDay(kDay + 1);
  b.XReading({kDay + 1, 100}, {kDay + 1, 110});
}

// Goes through the caller's save, so its files land in the same folder and the same counts as the
// other generations. Whole dumps take the seed helper, which adds prefix, extension and choice
// byte; cut dumps call save directly and must add the choice byte, Bytes(1, 1), themselves.
void WriteSeeds4(const std::function<void(const std::string&, const Bytes&)>& save) {
  auto seed = [&](const std::string& sName, const CMfd4DumpBuilder& b, char cFlag = 1) {
    save("g4_" + sName + ".bin", Bytes(1, cFlag) + b.Data());
  };
  // Gives back an open builder holding the header and the common records; each block then adds
  // what it wants to show and its own end.
  auto records = [](char cType) {
    auto b = std::make_unique<CMfd4DumpBuilder>();
    b->Header(cType);
    Records4(*b);
    return b;
  };
  {
    auto b = records('4');
    b->EndKO();
    seed("records", *b);
    // The same dump once more with choice byte 0, so the two files differ in their first byte
    // alone.
    seed("records_crz", *b, 0);
  }
  {
    auto b = records('4');
    b->EndErased();
    seed("records_erased", *b);
  }
  {
    // The data stops inside a configuration record.
    auto b = records('4');
    b->ConfigurationEvent();
    // No end mark was written, so the configuration record is the last thing in the dump and the
    // 40 bytes dropped come off its tail.
    Bytes cut = b->Data().substr(0, b->Data().size() - 40);
    save("g4_records_stop.bin", Bytes(1, 1) + cut);
  }
  {
    // The notice with records behind it (a stream cut off by it), and as the stream's end.
    auto b = records('4');
    b->BlockingNotice(7);
    // Saved before the records are appended to the same builder; the first file is therefore the
    // exact beginning of the second. Swapping the two would lose the case with the notice at the
    // end.
    seed("blocking_last", *b);
    Records4(*b);
    seed("blocking", *b);
  }
  {
    // A type '3' stream cut right behind its end word, its tables lost; items named by key in a
    // dump that carries no tables.
    CMfd4DumpBuilder b;
    b.Header('3').EcfIdentification(T4(100)).UserIdentification(T4(110)).ConfigurationEvent();
    b.BeginCupom(T4(200)).Item(Mfd4Item("1", "ITEM", 1000, 500)).Payment(1, 500).EndCupom(T4(210)).EndErased();
    seed("type3_cut_behind_end", b);
    CMfd4DumpBuilder k;
    k.Header('4').EcfIdentification(T4(100)).UserIdentification(T4(110)).ConfigurationEvent();
    stMfd4Item keyed = Mfd4Item("2", "ITEM", 1000, 500);
    keyed.iKey = 1000;
    k.BeginCupom(T4(200)).Item(keyed).Payment(1, 500).EndCupom(T4(210)).EndKO();
    seed("keys_without_tables", k);
  }
  // The short keys 1, 2, 5, 6 leave a gap, so position in the table does not equal the key.
  for (bool bInfo : {false, true}) {
    auto b = records('3');
    b->EndErased().TextTables({{100, "TEXTO LONGO"}, {101, std::string(200, 'L'), true}},
                              {{1, "PRIMEIRO TEXTO CURTO"}, {2, "DOIS", true}, {5, "XYZ\r"}, {6, std::string(58, 'Q')}});
    if (bInfo) b->InfoBlock();
    seed(bInfo ? "tables_info_block" : "tables", *b);
  }
  for (bool bRight : {true, false}) {
    CMfd4DumpBuilder b;
    // A day file has its own header, and a trailer in place of an end mark. Only the trailer's
    // correctness differs between the two files.
    b.DayFileHeader('4');
    Records4(b);
    b.DayTrailer(bRight);
    seed(bRight ? "sf_day" : "sf_day_wrong_trailer", b);
  }
  {
    // Records up to the window's slide point and one behind it.
    CMfd4DumpBuilder b;
    b.Header('4');
    b.EventsTo(27650, T4(500));
    b.ConfigurationEvent().EndKO();
    seed("slide", b);
  }
  for (char cType : {'4', '3'}) {
    CMfd4DumpBuilder b;
    Mfd4RandomDump(b, 1, 1, cType);
    seed(std::string("day_type") + cType, b);
  }
  for (char cType : {'4', '3'}) {
    // Every coupon form, its keyed item texts in the tables of a type '3' dump.
    CMfd4DumpBuilder b;
    b.Header(cType);
    b.EcfIdentification(T4(100)).UserIdentification(T4(110)).ConfigurationEvent();
    Mfd4CouponForms(b, kDay);
    // ItemTexts is asked for only after the coupon forms were written, since their keyed items are
    // what the tables must explain.
    if (cType == '3') b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    else b.EndKO();
    seed(std::string("coupons_type") + cType, b);
  }
  for (char cType : {'4', '3'}) {
    // Every cancellation form behind its coupon; then one whose data stops before its end.
    CMfd4DumpBuilder b;
    b.Header(cType);
    b.EcfIdentification(T4(100)).UserIdentification(T4(110)).ConfigurationEvent();
    Mfd4CancellationForms(b, kDay);
    if (cType == '3') b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    else b.EndKO();
    seed(std::string("cancellations_type") + cType, b);
  }
  {
    auto b = records('4');
    b->BeginCupom(T4(3000)).Item(Mfd4Item("1", "ITEM", 1000, 500)).Payment(1, 500).EndCupom(T4(3010));
    stMfd4CancellationForm form;
    form.freeText = {"MOTIVO"};
    b->CancelLastCoupon(T4(3100), T4(3110), form);
    // The cancellation is the last record, so the 12 bytes taken away are its own end; nothing
    // marks the end of the dump.
    save("g4_cancellation_cut.bin", Bytes(1, 1) + b->Data().substr(0, b->Data().size() - 12));
  }
  {
    // A coupon of a thousand items: the last one is refused.
    CMfd4DumpBuilder b;
    b.Header('4');
    b.EcfIdentification(T4(100)).UserIdentification(T4(110)).ConfigurationEvent();
    b.BeginCupom(T4(200));
    // The codes run from "1" to "1000", so the refused item is the one with i = 999 and code
    // "1000".
    for (int i = 0; i < 1000; ++i) b.Item(Mfd4Item(std::to_string(i + 1), "I", 1000, 100));
    b.EndCupom(T4(300)).EndKO();
    seed("coupon_1000_items", b);
  }
  for (char cType : {'4', '3'}) {
    auto b = records(cType);
    Reports4(*b);
    if (cType == '3') {
      b->EndErased().TextTables({{100, "TEXTO LONGO"}}, {{1, "CURTO"}});
    } else {
      b->EndKO();
    }
    // Type '4' goes with choice byte 1 and type '3' with 0, which brings both choices together
    // with the reports.
    seed(std::string("reports_type") + cType, *b, cType == '4' ? 1 : 0);
  }
  {
    // Numbers that name no entry, an unknown template passed over, and one that ends the run.
    auto b = records('4');
    // The raw template is 2 + 12 = 14 bytes here and 2 + 13 = 15 in the next report. The shorter
    // one is passed over and the longer one ends the run, so it has to come second or the first
    // would not be reached.
    b->Gerencial(T4(3000), T4(3010), stMfd4Gerencial{255, {{1723, 1, 0, "NADA", 0}, {1727, 1, 31, "NADA", 0},
                                                           {1729, 0, 255, "NADA", 0}},
                                                     {{0, 0, "", MfdLe(0x0BAD, 2) + Bytes(12, 'J')}}, 0, 0});
    b->Gerencial(T4(3100), T4(3110), stMfd4Gerencial{0, {}, {{0, 0, "", MfdLe(0x0BAD, 2) + Bytes(13, 'J')}}, 0, 0});
    b->EndKO();
    seed("gerencial_hostile", *b);
  }
  for (char cType : {'4', '3'}) {
    // Every voucher and credit voucher form, after a day opening on a voucher.
    CMfd4DumpBuilder b;
    b.Header(cType);
    b.EcfIdentification(T4(100)).UserIdentification(T4(110)).ConfigurationEvent();
    // The day opening itself starts the voucher, which is why no BeginVoucher stands before these
    // items.
    b.VoucherDayOpening(T4(150)).VoucherItem(2, 990).VoucherPayment(2, 1000).EndVoucher(T4(160));
    Mfd4VoucherForms(b, kDay);
    if (cType == '3') b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    else b.EndKO();
    seed(std::string("vouchers_type") + cType, b);
  }
  {
    // A voucher of 500 items: the last one makes it unreadable.
    auto b = records('4');
    b->BeginVoucher(T4(3000));
    for (int i = 0; i < 500; ++i) b->VoucherItem(1 + i % 3, 100 + i);
    b->VoucherPayment(1, 1).EndVoucher(T4(3010)).EndKO();
    seed("voucher_500_items", *b);
  }
  {
    // A Z cut in its middle with "KO" and the end pattern behind it, and a Z zeroed up to the
    // end pattern: neither reads whole.
    static const Bytes kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
    auto b = records('2');
    // The size before the Z is written marks where it begins. With a Z from 1000 to 1600 the cut
    // would fall at 1000 + 600 / 2 = 1300.
    const size_t nZ = b->Size();
    b->ReductionZ(T4(3400), T4(3410), {400000, 10, 1, 100, 9000});
    const Bytes& data = b->Data();
    const size_t nCut = nZ + (data.size() - nZ) / 2;
    save("g4_cut_before_end_pattern.bin", Bytes(1, 1) + data.substr(0, nCut) + "KO" + kEndPattern);
    // The zeros replace exactly the bytes cut away, so the end pattern sits where it would behind
    // a whole Z. In the file before, "KO" and the pattern follow the cut directly.
    save("g4_zeros_before_end_pattern.bin",
         Bytes(1, 1) + data.substr(0, nCut) + Bytes(data.size() - nCut, '\0') + kEndPattern);
  }
  {
    // The data stops inside a fiscal-memory reading.
    auto b = records('4');
    b->FiscalMemoryReading(T4(3000), T4(3010), 0, MfdLe(0x0707, 2) + MfdLe(1883, 2) + MfdText("OP"));
    save("g4_lmf_cut.bin", Bytes(1, 1) + b->Data().substr(0, b->Data().size() - 9));
  }
}

int WriteSeeds(const std::string& sDir) {
  // The result is not looked at: a folder that exists already is fine, and one that could not be
  // made shows up as failed writes, which are counted.
  norvane::Env()->CreateFolder(sDir, 0755);
  // A body writes only what belongs between Open and Close, which lets the same ten functions
  // serve both generations.
  struct stSeed { const char* szName; std::function<void(CMfdDumpBuilder&)> body; };
  const stSeed docs[] = {{"cupom_items", CupomItems}, {"cupom_adjustments", CupomAdjustments},
                         {"cupom_cancellations", CupomCancellations}, {"cupom_payments", CupomPayments},
                         {"naofiscal", NaoFiscal}, {"credito", Credito}, {"gerencial", Gerencial},
                         {"cancelamentos", Cancelamentos}, {"readings", Readings}, {"events", Events}};
  int iWritten = 0, iFailed = 0;
  // A failed file does not stop the run; the rest are still tried, and the failures decide the
  // exit status at the end.
  auto save = [&](const std::string& sName, const Bytes& data) {
    if (WriteFile(sDir + "/" + sName, data)) ++iWritten; else ++iFailed;
  };
  for (auto eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const std::string sGen = eGen == eMfdGeneration::Gen3 ? "g3_" : "d_";
    for (const auto& s : docs) {
      CMfdDumpBuilder b(eGen);
      Open(b);
      s.body(b);
      Close(b);
      save(sGen + s.szName + ".bin", b.Data());
    }
    // MfdRandomDump writes a complete dump by itself, so Open and Close are not wrapped around it.
    CMfdDumpBuilder day(eGen);
    MfdRandomDump(day, 1, 1);
    save(sGen + "day.bin", day.Data());
  }
  // A cache day file with its trailer, right and wrong.
  for (bool bRight : {true, false}) {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.FileHeader('S', 1, 'C', 1, 50);
    // Writes the day's content alone; header, end and trailer are put around it here.
    MfdRandomDay(b, 5, kDay);
    b.EndZeros().DayTrailer(bRight);
    save(bRight ? "d_sf_day.bin" : "d_sf_day_wrong_trailer.bin", b.Data());
  }
  // Generation 3 tables in each layout, with and without the trailer.
  for (char cLayout : {'4', '3'}) {
    for (bool bTrailer : {false, true}) {
      stMfdConfig cfg;
      // Announces the trailer, and the Gen3Trailer call below must agree with it: both hang on
      // bTrailer, so no file announces a trailer it lacks.
      cfg.ucTrailerByte = bTrailer ? 1 : 0;
      CMfdDumpBuilder b(eMfdGeneration::Gen3, cfg);
      b.Gen3Header(cLayout);
      b.EcfIdentification(T(100)).UserIdentification(T(110));
      if (cLayout != '3') b.ConfigurationEvent();
      b.DayOpening(T(3600), T(3601));
      stMfdItem it = Item("Ta", 100, 1000);
      it.iKey = 7;
      // Two items share key 7. The text line holds a reference in its raw bytes: 02 01 is the key
      // 0x0102, low byte first, whose text is added just below.
      b.BeginCupom(T(4000)).Item(it).Item(it).TextLine("X\x1E\x02\x01Y").Payment(1, 200)
          .EndCupom(T(4100));
      b.AddShortText(0x0102, std::string(57, 's'));
      // A second text under a key already taken, to exercise duplicate entries.
      b.AddShortText(0x0102, "DUPLICATE");
      b.AddShortText(3, "AB\r\r");
      b.EndErased().KeyedTextTables(cLayout == '3');
      if (bTrailer) b.Gen3Trailer(cLayout == '3');
      save(std::string("g3_tables_layout") + cLayout + (bTrailer ? "_trailer" : "") + ".bin", b.Data());
      // The same file for the text-table target: flags (layout "3", trailer announced, readings
      // by configuration events), the file's length (high byte first), the file, text lines.
      const uint8_t bFlags = static_cast<uint8_t>((cLayout == '3' ? 1 : 0) | (bTrailer ? 2 : 0) |
                                                  ((cLayout == '3' ? 1 : 3) << 2));
      const Bytes& file = b.Data();
      // Two bytes give the length, high byte first: a file of 0x1234 bytes gives 12 34. The flag
      // byte before it is 12 for layout '4' and 5 for layout '3' without a trailer, 14 and 7 with
      // one.
      Bytes input = Bytes(1, static_cast<char>(bFlags)) + static_cast<char>(file.size() >> 8) +
                    static_cast<char>(file.size() & 0xFF) + file;
      // The lines put a reference in the middle, at the end, and twice in a row. The last one
      // names key 9999, which was not added here, and has no line end.
      input += "X" + MfdShortTextRef(0x0102) + "Y\n" + "Q" + MfdShortTextRef(3) + "\n" + MfdShortTextRef(0x0102) +
               MfdShortTextRef(0x0102) + "Z\n" + "\x87" + MfdShortTextRef(9999);
      // A longer file would have its length cut to 16 bits and the target would split the input in
      // the wrong place, so no such seed is written.
      if (file.size() <= 0xFFFF) {
        save(std::string("tables_layout") + cLayout + (bTrailer ? "_trailer" : "") + ".bin", input);
      }
    }
  }
  // Ends that hide a cut: "KO" and zeros where the last coupons of a type '3' day begin (the
  // zeros where a trailer would begin), the day cut right behind its end word, and items named
  // by key in a range dump without its tables.
  {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header('3').EcfIdentification(T(100)).UserIdentification(T(110));
    std::vector<size_t> coupons;
    for (int i = 0; i < 20; ++i) {
      stMfdItem it = Item("Ta", 100 + i, 1000);
      it.iKey = 300 + i;
      // Taken before the coupon is written, so each entry is the offset where a coupon begins.
      coupons.push_back(b.Size());
      b.BeginCupom(T(4000 + 100 * i)).Item(it).Payment(1, 100 + i).EndCupom(T(4050 + 100 * i));
    }
    const size_t nEnd = b.Size();
    b.EndKO().KeyedTextTables(true);
    const Bytes& day = b.Data();
    constexpr size_t kTrailerLongOnly = 674;
    size_t nAt = coupons.front();
    // The offsets rise, so the distance to the end shrinks and the first hit is the longest tail
    // below 670 bytes. If no coupon is that near the end, the first coupon stays chosen.
    for (size_t n : coupons) {
      if (day.size() - n < kTrailerLongOnly - 4) {
        nAt = n;
        break;
      }
    }
    // Fills tail and zeros up to 694 bytes: a tail of 600 gets 94 zeros, so the point 674 bytes
    // before the end lies 20 zeros into the stretch. A tail of 674 or more needs just 20.
    const size_t nZeros = day.size() - nAt < kTrailerLongOnly ? kTrailerLongOnly + 20 - (day.size() - nAt) : 20;
    // "KO" and the zeros are inserted, not written over anything: all coupons, the true end and
    // the tables still follow.
    save("g3_zeroed_stretch.bin", day.substr(0, nAt) + "KO" + Bytes(nZeros, '\0') + day.substr(nAt));
    // nEnd was taken before the end mark, so two more bytes keep its "KO" and drop all behind it.
    save("g3_cut_behind_end.bin", day.substr(0, nEnd + 2));
    CMfdDumpBuilder k(eMfdGeneration::Gen3);
    k.Gen3Header('2').EcfIdentification(T(100)).UserIdentification(T(110)).ConfigurationEvent();
    stMfdItem keyed = Item("Ta", 100, 1000);
    keyed.iKey = 300;
    k.BeginCupom(T(4000)).Item(keyed).Payment(1, 100).EndCupom(T(4050)).EndErased();
    save("g3_keys_without_tables.bin", k.Data());
  }
  // A last coupon cut in its middle with a legitimate end behind it (the end pattern and its
  // zeros), and a whole dump whose tables hold no entry, with the trailer behind them.
  {
    // The length is given because the pattern holds zero bytes; without it the string would stop
    // after the first two.
    static const Bytes kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
    for (auto eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
      CMfdDumpBuilder b(eGen);
      Open(b);
      const size_t nLast = b.Size();
      b.BeginCupom(T(4000)).Item(Item("Ta", 100, 1000)).Payment(1, 100).EndCupom(T(4050));
      // Keeps the first half of the last coupon. Close is not called, as the end is put on by hand
      // behind the cut.
      const Bytes cut = b.Data().substr(0, nLast + (b.Size() - nLast) / 2) + kEndPattern + Bytes(404, '\0');
      save(std::string(eGen == eMfdGeneration::Gen3 ? "g3_" : "d_") + "cut_before_end_pattern.bin", cut);
    }
    for (char cLayout : {'2', '3'}) {
      stMfdConfig cfg;
      cfg.ucTrailerByte = 1;
      CMfdDumpBuilder b(eMfdGeneration::Gen3, cfg);
      b.Gen3Header(cLayout).EcfIdentification(T(100)).UserIdentification(T(110)).ConfigurationEvent();
      b.BeginCupom(T(4000)).Item(Item("Ta", 100, 1000)).Payment(1, 100).EndCupom(T(4050));
      b.EndKO().TextTables({}, {}, cLayout == '3').Gen3Trailer(cLayout == '3');
      // The mark the printer's own trailer carries 280 bytes before the end.
      Bytes dump = b.Data();
      // Six bytes replace six, so the length and all offsets stay as they were.
      dump.replace(dump.size() - 280, 6, "MFDBIN");
      save(std::string("g3_empty_tables_trailer_type") + cLayout + ".bin", dump);
    }
  }
  // Bare configuration blocks, as the range download hands them to the date patch.
  {
    // No header and no end: the builder holds the one record and nothing else.
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.ConfigurationEvent();
    save("g3_config_event_block.bin", b.Data());
    CMfdDumpBuilder e(eMfdGeneration::Gen3);
    e.InterventionExit(T(3600), T(3601));
    save("g3_config_exit_block.bin", e.Data());
    // The same blocks for the date-patch target: an even first byte, then the start day
    // (high byte first), then the block.
    const Bytes sStart = Bytes(1, '\0') + static_cast<char>(kDay >> 8) + static_cast<char>(kDay & 0xFF);
    // sStart is 00 22 3F, since kDay is 8767 = 0x223F.
    save("patch_config_event_block.bin", sStart + b.Data());
    save("patch_config_exit_block.bin", sStart + e.Data());
    // An odd first byte: the start date as a text.
    save("patch_config_event_text_date.bin", "\x01" "02012024" + b.Data());
  }
  WriteSeeds4(save);
  std::printf("%d seed files written to %s\n", iWritten, sDir.c_str());
  if (iFailed != 0) std::fprintf(stderr, "mfd_synth: %d seed files not written\n", iFailed);
  return iFailed == 0 ? 0 : 1;
}

// Handed a path, the builder writes to that file, where the seed builders are read back through
// Data(). main has made sure that exactly one of iDays and llSize is not 0, so testing iDays is
// enough.
int WriteDump4(const std::string& sOut, uint64_t llSeed, int iDays, uint64_t llSize) {
  CMfd4DumpBuilder b(sOut);
  if (iDays > 0) {
    b.KeepLedger(false);
    Mfd4RandomDump(b, llSeed, iDays);
  } else {
    Mfd4RandomDumpOfSize(b, llSeed, llSize);
  }
  // Write errors surface here, so success must not be reported before Finish has been asked.
  if (!b.Finish()) {
    std::fprintf(stderr, "mfd_synth: cannot write %s\n", sOut.c_str());
    return 1;
  }
  std::printf("%s: %llu bytes\n", sOut.c_str(), static_cast<unsigned long long>(b.Size()));
  return 0;
}

}  // namespace

// Reads the options as name and value pairs, hence the step of 2; --help and --version act as soon
// as they are reached. A repeated option overrides the earlier one. The checks that span several
// options wait until all are read.
int main(int argc, char** argv) {
  eMfdGeneration eGen = eMfdGeneration::Default;
  bool bGen4 = false;
  uint64_t llSeed = 1, llSize = 0;
  int iDays = 0;
  std::string sOut, sSeeds;
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("mfd_synth (norvane) %s\n", norvane::kVersionText);
      return 0;
    }
    if (a != "--gen" && a != "--seed" && a != "--days" && a != "--size" && a != "--out" &&
        a != "--seeds") {
      return Usage("unknown argument " + a);
    }
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    // Refusing empty values lets an empty sOut or sSeeds below mean "not given".
    if (v == nullptr || *v == '\0') return Usage(a + " needs a value");
    uint64_t llValue = 0;
    if (a == "--gen") {
      bGen4 = std::strcmp(v, "4") == 0;
      // Reset on each --gen, so that a later "default" or "4" undoes an earlier "3".
      eGen = eMfdGeneration::Default;
      if (std::strcmp(v, "3") == 0) eGen = eMfdGeneration::Gen3;
      else if (std::strcmp(v, "default") != 0 && !bGen4) return Usage(std::string("unknown generation ") + v);
    } else if (a == "--seed") {
      if (!bUnsigned(v, UINT64_MAX, llSeed)) return Usage("--seed needs a number");
    } else if (a == "--days") {
      // With 0 refused, iDays == 0 can stand for "not given"; the upper limit keeps the cast to
      // int within range.
      if (!bUnsigned(v, 20000, llValue) || llValue == 0) return Usage("--days needs a number from 1 to 20000");
      iDays = static_cast<int>(llValue);
    } else if (a == "--size") {
      if (!ParseSize(v, llSize) || llSize == 0) return Usage("--size needs a size such as 128M");
    } else if (a == "--out") {
      sOut = v;
    } else {
      sSeeds = v;
    }
  }
  // --seeds wins over the dump options, which are then ignored.
  if (!sSeeds.empty()) return WriteSeeds(sSeeds);
  if (sOut.empty()) return Usage("--out or --seeds is required");
  // True when both are missing or both are given. With 5 days and no size it compares false with
  // true, and the run goes on.
  if ((iDays == 0) == (llSize == 0)) return Usage("either --days or --size");
  // Must come before the builder below: for generation 4 eGen is still Default, and an older dump
  // would be written instead.
  if (bGen4) return WriteDump4(sOut, llSeed, iDays, llSize);
  CMfdDumpBuilder b(eGen, sOut);
  if (iDays > 0) {
    b.KeepLedger(false);
    MfdRandomDump(b, llSeed, iDays);
  } else {
    MfdRandomDumpOfSize(b, llSeed, llSize);
  }
  if (!b.Finish()) {
    std::fprintf(stderr, "mfd_synth: cannot write %s\n", sOut.c_str());
    return 1;
  }
  std::printf("%s: %llu bytes\n", sOut.c_str(), static_cast<unsigned long long>(b.Size()));
  return 0;
}
