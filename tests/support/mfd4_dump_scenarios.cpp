// Seeded generation 4 dumps: the same seed writes the same bytes.
#include <random>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {

namespace {

constexpr int kFirstDay = 8767;  // 2024-01-02
constexpr int kOpenSeconds = 8 * 3600;

// Short texts a type '3' dump keeps at its end, and long ones.
std::vector<stMfd4TextEntry> ShortTexts(std::mt19937_64& random) {
  std::vector<stMfd4TextEntry> v;
  const int n = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < n; ++i) {
    // Fillers only on later entries: the scan back from the counted start (four bytes per
    // filler behind the true one) must not meet a filler's FF FF before the separator.
    v.push_back({static_cast<uint16_t>(1 + i), "TEXTO CURTO " + std::to_string(i), i > 0 && random() % 2 == 0});
  }
  return v;
}

std::vector<stMfd4TextEntry> LongTexts(std::mt19937_64& random) {
  std::vector<stMfd4TextEntry> v;
  const int n = static_cast<int>(random() % 3);
  for (int i = 0; i < n; ++i) v.push_back({static_cast<uint16_t>(100 + i), std::string(60 + random() % 150, 'L')});
  return v;
}

}  // namespace

void Mfd4RecordsBetweenDocuments(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.EcfIdentification(t(100)).UserIdentification(t(110)).ConfigurationEvent();
  b.InterventionEntry(t(200), t(210), {400000, 10, 1, 2, 3}, 0x42, 0x02).InterventionEntry(t(220), t(230));
  b.InterventionExit(t(300), t(310)).ConfigurationEvent(1150);
  b.PowerFailure(t(400), 0).PowerFailure(t(401), 1).PowerFailure(t(402), 2);
  b.HardwareBlock(1, 0xDEADBEEF, "ERRO", 7).Recovery(0).Recovery(1);
}

void Mfd4RandomDay(CMfd4DumpBuilder& b, uint64_t llSeed, int iDay, bool bCoupons) {
  std::mt19937_64 random(llSeed * 7919 + static_cast<uint64_t>(iDay));
  b.SetMovementDay(iDay);
  int iSeconds = kOpenSeconds;
  auto next = [&]() {
    iSeconds += 1 + static_cast<int>(random() % 600);
    return stMfd4Stamp{iDay, iSeconds};
  };
  // A credit voucher is printed for the last coupon or voucher while no other record came behind
  // it and it was not cancelled.
  bool bCreditable = false;
  if (bCoupons) {
    iSeconds = Mfd4RandomCoupon(b, random(), next(), true).iSeconds;
    bCreditable = !b.Coupon().bCancelled;
  }
  // Vouchers, credit vouchers and cancellations among the coupons, each from a generator of its
  // own, so that the other records of a seed keep their bytes.
  std::mt19937_64 cancellations(llSeed * 32452843 + static_cast<uint64_t>(iDay));
  std::mt19937_64 vouchers(llSeed * 15485863 + static_cast<uint64_t>(iDay));
  const int iRecords = 3 + static_cast<int>(random() % 8);
  for (int i = 0; i < iRecords; ++i) {
    if (bCoupons && random() % 2 == 0) {
      const uint64_t llCouponSeed = random();
      // A credit voucher right before the next document (what follows its copies is read as the
      // next record only when it is a document).
      if (vouchers() % 4 == 0) {
        const uint64_t llCreditSeed = vouchers();
        const stMfd4Stamp start = next();
        if (bCreditable) iSeconds = Mfd4RandomCredit(b, llCreditSeed, start).iSeconds;
      }
      if (vouchers() % 3 == 0) {
        iSeconds = Mfd4RandomVoucher(b, vouchers(), next()).iSeconds;
        bCreditable = !b.Voucher().bCancelled;
      } else {
        iSeconds = Mfd4RandomCoupon(b, llCouponSeed, next()).iSeconds;
        bCreditable = !b.Coupon().bCancelled;
        // Only behind a coupon: it cancels the last coupon or reverses its payments.
        const int iEnded = iSeconds;
        iSeconds = Mfd4RandomCancellation(b, cancellations(), {iDay, iSeconds}).iSeconds;
        if (iSeconds != iEnded) bCreditable = false;
      }
      continue;
    }
    bCreditable = false;
    switch (random() % 7) {
      case 0: b.ConfigurationEvent(); break;
      case 1: b.PowerFailure(next(), static_cast<int>(random() % 3), static_cast<uint8_t>(random())); break;
      case 2: b.HardwareBlock(static_cast<uint32_t>(random() % 16), static_cast<uint32_t>(random()), "E" + std::to_string(random() % 100),
                              static_cast<uint32_t>(random() % 4));
        break;
      case 3: b.Recovery(static_cast<uint8_t>(random() % 3)); break;
      case 4: {
        const stMfd4Stamp start = next();
        stMfd4ReadingValues v;
        v.uOperating = static_cast<uint32_t>(random() % 500000);
        v.usNotIssued = static_cast<uint16_t>(random() % 3);
        b.InterventionEntry(start, next(), v, static_cast<uint8_t>(random() & 0x42));
        const stMfd4Stamp exit = next();
        b.InterventionExit(exit, next(), v);
        break;
      }
      case 5: b.UserIdentification(next()); b.SetMovementDay(iDay); break;
      default: b.Totals().llGt += static_cast<int64_t>(random() % 100000); b.ConfigurationEvent(); break;
    }
  }
  Mfd4RandomReports(b, llSeed, iDay, iSeconds);
}

void Mfd4RandomReports(CMfd4DumpBuilder& b, uint64_t llSeed, int iDay, int iSeconds) {
  // A generator of their own: the records of a day before them stay those of the seed.
  std::mt19937_64 random(llSeed * 104729 + static_cast<uint64_t>(iDay));
  auto next = [&]() {
    iSeconds += 1 + static_cast<int>(random() % 600);
    return stMfd4Stamp{iDay, iSeconds};
  };
  auto values = [&]() {
    stMfd4ReadingValues v;
    v.uOperating = static_cast<uint32_t>(random() % 400000);
    v.uEmitting = static_cast<uint32_t>(random() % 36000);
    v.usNotIssued = static_cast<uint16_t>(random() % 3);
    v.usMemoryLeft = static_cast<uint16_t>(random() % 10001);
    return v;
  };
  const bool bX = random() % 2 == 0, bZ = random() % 4 != 0;
  // The day's sales as the printer's blocks carry them, when a reading or reduction shows them.
  if (bX || (bZ && !b.TextTablesType())) {  // a short reduction carries no block
    stMfd4Totals& t = b.Totals();
    for (size_t i = 0; i < 8; ++i) t.day[i] += static_cast<int64_t>(random() % 50000);
    for (size_t i = 0; i < 3; ++i) t.rates[i] += static_cast<int64_t>(random() % 50000);
    t.means[random() % 3] += static_cast<int64_t>(random() % 50000);
    t.llGt += t.day[0];
  }
  const int iReports = static_cast<int>(random() % 3);
  for (int i = 0; i < iReports; ++i) {
    stMfd4Gerencial report;
    report.iReport = static_cast<int>(random() % 4);  // 0 and 3 name no report of the default config
    report.ucFlags = static_cast<uint8_t>(random() & 1);
    auto byte = [&](int n) { return static_cast<uint8_t>(random() % static_cast<uint64_t>(n)); };
    switch (random() % 5) {
      case 0: {
        stMfd4Programming line{1723, byte(2), byte(22), "MEIO " + std::to_string(random() % 100), 0};
        // The first means is never linked to a credit voucher.
        if (line.ucNumber == 1) line.ucByte = 0;
        report.programming.push_back(line);
        break;
      }
      case 1: {
        // The printer programs a rate only while its kind has a letter left (ICMS a to ~, ISSQN
        // A to Z).
        const uint8_t ucKind = byte(2);
        const uint16_t usRate = static_cast<uint16_t>(random() % 3000);
        int iOfKind = 0;
        for (const stMfd4Rate& rate : b.Config().rates) {
          const uint8_t uc = static_cast<uint8_t>(rate.cSymbol);
          if (uc != 0 && (uc >= 97 && uc <= 126) == (ucKind == 1)) ++iOfKind;
        }
        if (iOfKind < (ucKind == 1 ? 30 : 26)) report.programming.push_back({1724, ucKind, 0, "", usRate});
        break;
      }
      case 2: report.programming.push_back({1727, byte(4), byte(32), "TOTALIZADOR", 0}); break;
      case 3: report.programming.push_back({1883, 0, 0, "OPERADOR " + std::to_string(random() % 1000), 0}); break;
      default: report.programming.push_back({1964, 0, 0, "", static_cast<uint16_t>(random() & 0x3F3F)}); break;
    }
    const int iLines = static_cast<int>(random() % 14);
    for (int n = 0; n < iLines; ++n) {
      report.lines.push_back({static_cast<uint16_t>(1993 + random() % 153), static_cast<uint8_t>(1 + random() % 3),
                              "LINHA " + std::to_string(n), ""});
    }
    const stMfd4Stamp start = next();
    b.Gerencial(start, next(), report);
    // A rate programmed goes into the printer's table record: the report names an ISSQN rate by
    // a letter no item carries.
    if (!report.programming.empty() && report.programming.front().usTemplate == 1724) b.ConfigurationEvent();
  }
  if (random() % 3 == 0) {
    const stMfd4Stamp start = next();
    b.FiscalMemoryReading(start, next(), static_cast<uint8_t>(random() & 0x40), MfdLe(1883, 2) + MfdText("LMF"));
  }
  if (bX) {
    const stMfd4Stamp start = next();
    const stMfd4ReadingValues v = values();
    b.XReading(start, next(), v, static_cast<uint8_t>(random() & 0x40));
  }
  if (bZ) {
    const stMfd4Stamp start = next();
    const stMfd4ReadingValues v = values();
    b.ReductionZ(start, next(), v);
  }
}

void Mfd4RandomDump(CMfd4DumpBuilder& b, uint64_t llSeed, int iDays, char cTypeDigit, bool bCoupons) {
  std::mt19937_64 random(llSeed);
  b.Header(cTypeDigit);
  b.EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
  b.ConfigurationEvent();
  for (int d = 0; d < iDays; ++d) Mfd4RandomDay(b, llSeed, kFirstDay + d, bCoupons);
  if (cTypeDigit == '3') {
    std::vector<stMfd4TextEntry> longTexts = LongTexts(random);
    longTexts.insert(longTexts.end(), b.ItemTexts().begin(), b.ItemTexts().end());
    b.EndErased().TextTables(longTexts, ShortTexts(random));
    if (random() % 2 == 0) b.InfoBlock();
  } else {
    b.EndKO();
  }
}

void Mfd4RandomDumpOfSize(CMfd4DumpBuilder& b, uint64_t llSeed, uint64_t llTargetBytes) {
  b.KeepLedger(false);
  b.Header('4');
  b.EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
  // The printer's tables before its first coupon, as in a dump of days.
  b.ConfigurationEvent();
  for (int iDay = kFirstDay; b.Size() < llTargetBytes; ++iDay) Mfd4RandomDay(b, llSeed, iDay);
  b.EndKO();
}

stMfd4Item Mfd4Sold(const char* szCode, int64_t llQuantity, int64_t llPrice, char cRate) {
  stMfd4Item item = Mfd4Item(szCode, std::string("PRODUTO ") + szCode, llQuantity, llPrice);
  item.cRate = cRate;
  return item;
}

std::vector<const stMfd4LedgerRecord*> Mfd4RecordsOf(const CMfd4DumpBuilder& builder, int iTemplate) {
  std::vector<const stMfd4LedgerRecord*> records;
  for (const stMfd4LedgerRecord& r : builder.Ledger().records) {
    if (r.iTemplate == iTemplate) records.push_back(&r);
  }
  return records;
}

}  // namespace norvane::test
