// Opening the fiscal ticket, the consumer's data and the sale of items against the printer
// simulator: the fields each sends and what it records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frame_protocol.h"
#include "operations/ticket_support.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class TicketItemsTest : public CTicketTest {
 protected:
  // Fixes the code 7891, two price decimals and item mode 1, so a price of "100" means 1,00 and a
  // test varies only the other arguments.
  int Sell(const char* szQuantity, int iQuantityDecimals, const char* szUnit, const char* szPrice,
           const char* szTax, const char* szDescription = "ITEM") {
    return App().iVenderItem("7891", szDescription, szQuantity, iQuantityDecimals, szUnit, szPrice,
                             2, szTax, 1);
  }
};

TEST_F(TicketItemsTest, TaxCodesAreLookedUpTranslatedOrCutAsEachSaleDoes) {
  struct stCase {
    const char* szGiven;
    const char* szSale;    // sent by the sale
    const char* szWithAD;  // sent by the sale with decimals
  };
  // Digits are a rate to look up: 1800 is TA, 700 matches TB's 0700, and 1200, absent from the
  // table, goes as ZZ. Letter codes lose trailing spaces in both sales. The plain sale also puts
  // them in capitals and shortens "Ib" to I, while the sale with decimals sends "fs", "n" and "Ib"
  // as given; "ff" becomes F in both.
  const stCase kCases[] = {
      {"1800", "TA", "TA"}, {"700", "TB", "TB"}, {"1200", "ZZ", "ZZ"}, {"fs", "FS", "fs"},
      {"ff", "F", "F"},     {"n", "N", "n"},     {"Ib", "I", "Ib"},    {"TB  ", "TB", "TB"},
      {"S ", "S", "S"},
  };
  App().iPrinterFamily = 1;  // the sale with decimals sends its own command
  TicketOpenOnThePrinter(false);
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szGiven);
    EXPECT_EQ(Sell("1", 3, "UN", "100", c.szGiven), 0);
    EXPECT_EQ(LastParams(0x0A02).at(5), c.szSale);
    EXPECT_EQ(App().iVenderItemAD("1", "D", "1", 3, "UN", "100", 2, c.szGiven, 1, 2, 2), 0);
    EXPECT_EQ(LastParams(0x0A12).at(5), c.szWithAD);
  }
  // In the sale with decimals the quantity stays "1", and its 3 decimals and the price's 2 travel
  // as fields of their own.
  EXPECT_EQ(LastParams(0x0A12), (std::vector<std::string>{"1", "D", "1", "UN", "100", "S", "3",
                                                          "2", "S", "S"}));
}

TEST_F(TicketItemsTest, QuantityPriceUnitCodeAndDescriptionAreShapedForThePrinter) {
  struct stCase {
    const char* szQuantity;
    int iQuantityDecimals;
    const char* szUnit;
    const char* szPrice;
    std::vector<std::string> fields;
  };
  // The quantity is brought to thousandths: 1 with no decimals is 1000, 2 with two decimals is 20,
  // and 1234 with four loses its last digit and goes as 123. Leading zeros of the price are
  // dropped. A unit loses its spaces, is cut to three letters, and becomes UN when blank.
  const stCase kCases[] = {
      {"0001", 0, "UN", "1299", {"1000", "UN", "1299"}},
      {"1234", 4, "   ", "00099", {"123", "UN", "99"}},
      {"5", 3, "K G", "1", {"5", "KG", "1"}},
      {"2", 2, "LITRO", "10", {"20", "LIT", "10"}},
  };
  TicketOpenOnThePrinter(false);
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szQuantity);
    EXPECT_EQ(Sell(c.szQuantity, c.iQuantityDecimals, c.szUnit, c.szPrice, "TA"), 0);
    const std::vector<std::string> params = LastParams(0x0A02);
    EXPECT_EQ((std::vector<std::string>{params.at(2), params.at(3), params.at(4)}), c.fields);
  }
  // The code is cut to its first 20 characters before the signs are dropped: 12-34.ab/CD_01234567
  // is what remains of it, and 16 of those are letters or digits.
  EXPECT_EQ(App().iVenderItem("12-34.ab/CD_0123456789XYZ", "Caf\xE9\tcom\nleite", "1", 3, "UN",
                              "100", 2, "TA", 2),
            0);
  EXPECT_EQ(Extensions(0x0A02).back(), "0001") << "item mode other than 1";
  const std::vector<std::string> params = LastParams(0x0A02);
  EXPECT_EQ(params.at(0), "1234abCD01234567") << "20 characters, letters and digits kept";
  // The literal is broken after \x82 because the c that follows is a hex digit and would join the
  // escape.
  EXPECT_EQ(params.at(1), "Caf\x82" "comleite") << "code page 850, control characters dropped";
}

TEST_F(TicketItemsTest, AQuantityOrPriceLongerThanItsFieldIsRefusedNotCut) {
  Requests();
  // The low byte of the parameter error is the argument's position, 3 for the quantity and 6 for
  // the price; the high byte is the kind of fault, 07 too long, 06 empty and 01 null. Eight
  // quantity digits or nine price digits are already too many.
  EXPECT_EQ(Sell("12345678", 3, "UN", "100", "TA"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0703);
  EXPECT_EQ(Sell("1", 3, "UN", "123456789", "TA"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0706);
  EXPECT_EQ(Sell("", 3, "UN", "1", "TA"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0603);
  EXPECT_EQ(App().iVenderItem(nullptr, "D", "1", 3, "UN", "1", 2, "TA", 1), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_EQ(App().iVenderItem("1", "D", "1", 3, "UN", "1", 2, nullptr, 1), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0108);
  // The arguments are checked before anything is sent, so none of these calls reaches the printer.
  EXPECT_TRUE(Requests().empty());
}

TEST_F(TicketItemsTest, TheEndMarkedSaleCutsItsDescriptionAndEndsItWith7F) {
  const std::string sLong(240, 'D');
  TicketOpenOnThePrinter(false);
  EXPECT_EQ(App().iVenderItemEX("1", sLong.c_str(), "1", 3, "UN", "1", 2, "TA", 1, 1), 0);
  // The first 232 characters are kept and the mark is added after them, 233 in all. With the mark
  // off, the same 240 characters go out whole.
  EXPECT_EQ(LastParams(0x0A02).at(1), std::string(232, 'D') + "\x7F");
  EXPECT_EQ(App().iVenderItemEX("1", sLong.c_str(), "1", 3, "UN", "1", 2, "TA", 1, 0), 0);
  EXPECT_EQ(LastParams(0x0A02).at(1), sLong);
  EXPECT_EQ(App().iVenderItemEX("1", nullptr, "1", 3, "UN", "1", 2, "TA", 1, 1), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  // Family 2 sells with decimals through the end-marked sale.
  App().iPrinterFamily = 2;
  // The requests so far are dropped here, so the last check shows one 0A02 and no 0A12.
  Requests();
  EXPECT_EQ(App().iVenderItemAD("1", "D", "1", 3, "UN", "1", 2, "TA", 1, 2, 1), 0);
  EXPECT_EQ(LastParams(0x0A02).at(1), "D\x7F");
  EXPECT_EQ(Requests(), std::vector<std::string>{"0A02/0000"});
}

TEST_F(TicketItemsTest, ConsumerDataGoesToTheTicketOrWaitsForTheNextOne) {
  App().stSettings_.bCAT52 = 1;
  // Mode 3 goes out under extension 0002, so its reply is the one scripted with an open ticket;
  // mode 1 uses 0000.
  m_sim.SetReply(0x0A20, 0x0002, Reply({}, 0, 0, kTicketOpen));
  EXPECT_EQ(App().iDadosConsumidor("12345678000199   ", "EMPRESA LTDA", "RUA B", "", 3), 0);
  EXPECT_EQ(LastParams(0x0A20), (std::vector<std::string>{"12345678000199", "EMPRESA LTDA",
                                                          "RUA B", ""}));
  EXPECT_EQ(App().iDadosConsumidor("1", "N", "", "", 1), 0);
  EXPECT_EQ(Extensions(0x0A20), (std::vector<std::string>{"0002", "0000"}));
  // With a ticket open the data is recorded under the counter as read, 44. The second call finds
  // none open and reads 45, the next scripted counter, so its data is recorded for 46, the ticket
  // to come.
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"SetConsumer(EMPRESA LTDA, 12345678000199, 44, 3)",
                                      "SetConsumer2(N, 1, 46, 1)"}));
  // A value is planted first, so that a write by either refused mode, just outside 1 to 3, would
  // show.
  App().SetStatusAll({.iParamError = 0x0505});
  for (int iMode : {0, 4}) {
    EXPECT_EQ(App().iDadosConsumidor("1", "N", "", "", iMode), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0505) << "the status record is left alone";
  }
}

TEST_F(TicketItemsTest, OpeningSendsTheConsumerFirstAndRecordsTheDocument) {
  App().stSettings_.bCAT52 = 1;
  Requests();
  // Empty consumer texts send no 0A20 at all.
  EXPECT_EQ(App().iAbrirCupom("", "", "", "", 0), 0);
  // The counters before it (the COO 44) tell an opening whose reply fails; the ticket takes 45.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000", "0A01/0000", "0502/0000",
                                                  "0907/0000"}));
  // The counters are those read after the opening, 45 and 31, and the printer's date 13032024 is
  // turned round into 20240313.
  EXPECT_EQ(m_ticketJournal.Calls(),
            std::vector<std::string>{"OpenDocument(45, 31, 0, 20240313)"});
  // The refusal stops the call before 0A01, so no ticket is opened without the consumer data it
  // was given.
  m_sim.SetReply(0x0A20, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iAbrirCupom("1", "N", "", "", 1), 1);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0A20/0000"}) << "a refused consumer ends it";
  m_sim.SetReply(0x0A01, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iAbrirCupom("", "", "", "", 0), 1);
  EXPECT_TRUE(m_ticketJournal.Calls().empty()) << "a refused opening records nothing";
}

// Only a T or S code's journal text carries a rate of the tax-rate table: any other item is
// recorded without asking for it. A table refused or still busy right after the printer sold a
// T item leaves the sale 0 with the sale's own status words, and the journal is told the item
// is lost, never given it without its rate.
TEST_F(TicketItemsTest, AnItemWhoseTaxTableCannotBeReadAfterTheSaleIsToldToTheJournal) {
  App().stSettings_.bCAT52 = 1;
  m_sim.SetReply(0x0A02, 0x0000, Reply({"7"}, 0, 0, kTicketOpen));
  // This standing refusal does not touch the FF sale, whose only extra request is the rounding,
  // 0586. It is still in force for the last sale of the test.
  m_sim.SetReply(0x0542, 0x0000, Reply({}, 0x0A01));
  Requests();
  EXPECT_EQ(Sell("1", 3, "UN", "1", "FF"), 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0A02/0000", "0586/0000"}));
  EXPECT_EQ(m_ticketJournal.Calls(),
            std::vector<std::string>{"AddItem(7, 7891, ITEM, 1, UN, 1, F1 , A, 3, 2)"});

  // Busy frames 2 s apart until the link gives the table up, ten minutes on.
  constexpr uint32_t kGapMs = 2000;
  stSimReply busy = Reply({}, 0x0A01);
  busy.eFault = eSimFault::kLateBusyFrames;
  // One frame more than fits in the limit at this gap, so the printer is still busy when the link
  // stops waiting.
  busy.iBusyFrames = static_cast<int>(CSerialLink::kBusyAnswerMaxMs / kGapMs) + 1;
  struct stCase {
    const char* szWhat;
    stSimReply table;
    const char* szLost;
  };
  // The lost-item text carries the codes of the table read itself: a refusal shows link result 0
  // and return code 0A01, the wait given up shows link result 28 and return code 0000.
  const stCase kCases[] = {
      {"refused", Reply({}, 0x0A01),
       "RecordLost(item 7 vendido sem registro: tabela de al\xEDquotas n\xE3o lida para TA "
       "(enlace 0, retorno 0A01))"},
      {"busy", busy,
       "RecordLost(item 7 vendido sem registro: tabela de al\xEDquotas n\xE3o lida para TA "
       "(enlace 28, retorno 0000))"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    m_sim.QueueReply(0x0542, 0x0000, c.table);
    m_sim.SetLateFrameGapMs(kGapMs);
    EXPECT_EQ(Sell("1", 3, "UN", "1", "TA"), 0);
    EXPECT_EQ(m_ticketJournal.Calls(), std::vector<std::string>{c.szLost});
    const stLastStatus& status = App().LastStatus();
    // The table read fails after the item is sold, so its codes must not replace the sale's: a
    // caller told of an error could sell the same item twice.
    EXPECT_EQ(status.iLinkResult, 0);
    EXPECT_EQ(status.iReturnCode, 0);
    EXPECT_EQ(status.iFiscalStatus, kTicketOpen);
    // The printer finishes the table it was busy with.
    m_sim.SetLateFrameGapMs(0);
    while (m_sim.LateFramesOwed() > 0) m_sim.Settle();
    // The port is reopened once the late frames are used up, so the next sale cannot take one of
    // them for its own reply.
    App().iClosePort();
    Connect();
    Requests();
  }
  // Here the table decides which code to send, so its refusal ends the sale and the journal hears
  // nothing, not even of a lost item.
  EXPECT_EQ(Sell("1", 3, "UN", "1", "1800"), 1) << "a digit code needs the table first";
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

// The journal records each text as the printer got it: code, description and unit without
// the bytes each sale removes (control bytes and DEL; a code's signs where only letters and
// digits go), the description translated back from the printer's page, the end mark left out.
TEST_F(TicketItemsTest, TheJournalRecordsEachTextAsThePrinterGotIt) {
  App().stSettings_.bCAT52 = 1;
  App().iPrinterFamily = 1;  // the sale with decimals sends its own command
  m_sim.SetReply(0x0A02, 0x0000, Reply({"1"}, 0, 0, kTicketOpen));
  m_sim.SetReply(0x0A12, 0x0000, Reply({"1"}, 0, 0, kTicketOpen));
  enum class eSale { kItem, kEndMarked, kWithDecimals };
  struct stCase {
    eSale eKind;
    const char *szCode, *szDescription, *szUnit;
    std::vector<std::string> sent;  // code, description and unit
    const char* szRecorded;
  };
  // The plain sale keeps only the letters and digits of a code, while the sale with decimals drops
  // just the tab and keeps 789-12.34. \xC7 goes out as \x80 in code page 850 and is recorded as
  // \xC7 again; the \x80 given by the caller has no match there and becomes a space in both. A
  // 0x7F in the caller's text is dropped, and the one sent in the end-marked row is the sale's
  // own.
  const stCase kCases[] = {
      {eSale::kItem, "789-12.34", "ARROZ\tTIPO 1", "UN", {"7891234", "ARROZTIPO 1", "UN"},
       "AddItem(1, 7891234, ARROZTIPO 1, 1, UN, 100, F1 , A, 3, 2)"},
      {eSale::kItem, "0\t01", "FEIJAO\r\nPRETO\x7F", "K\tG", {"001", "FEIJAOPRETO", "KG"},
       "AddItem(1, 001, FEIJAOPRETO, 1, KG, 100, F1 , A, 3, 2)"},
      {eSale::kItem, "002", "A\x01\x1B\x1F" "\xC7UCAR \x80", "U\x7F", {"002", "A\x80UCAR  ", "U"},
       "AddItem(1, 002, A\xC7UCAR  , 1, U, 100, F1 , A, 3, 2)"},
      {eSale::kEndMarked, "003", "OLEO\t900ML\x7F", "UN", {"003", "OLEO900ML\x7F", "UN"},
       "AddItem(1, 003, OLEO900ML, 1, UN, 100, F1 , A, 3, 2)"},
      {eSale::kWithDecimals, "789-12.34\t", "SAL\nGROSSO\x7F", "K G",
       {"789-12.34", "SALGROSSO", "KG"},
       "AddItem(1, 789-12.34, SALGROSSO, 1, KG, 100, F1 , A, 3, 2)"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szRecorded);
    uint16_t wCommand = 0x0A02;
    if (c.eKind == eSale::kItem) {
      EXPECT_EQ(App().iVenderItem(c.szCode, c.szDescription, "1", 3, c.szUnit, "100", 2, "FF", 1),
                0);
    } else if (c.eKind == eSale::kEndMarked) {
      EXPECT_EQ(
          App().iVenderItemEX(c.szCode, c.szDescription, "1", 3, c.szUnit, "100", 2, "FF", 1, 1), 0);
    } else {
      wCommand = 0x0A12;
      EXPECT_EQ(App().iVenderItemAD(c.szCode, c.szDescription, "1", 3, c.szUnit, "100", 2, "FF", 1,
                                    2, 1),
                0);
    }
    const std::vector<std::string> params = LastParams(wCommand);
    // Field 2 is the quantity, so the unit is taken from field 3, its place in both commands.
    EXPECT_EQ((std::vector<std::string>{params.at(0), params.at(1), params.at(3)}), c.sent);
    EXPECT_EQ(m_ticketJournal.Calls(), std::vector<std::string>{c.szRecorded});
  }
  // The FF code needs no rate, and the rounding is read for the first sale only: five sales and
  // one read make six.
  EXPECT_EQ(Requests().size(), std::size(kCases) + 1) << "the sales and the rounding, no table";
}

TEST_F(TicketItemsTest, TheJournalTaxTextOfEachKindOfCode) {
  App().stSettings_.bCAT52 = 1;
  m_sim.SetReply(0x0A02, 0x0000, Reply({"2"}));
  m_sim.SetReply(0x0542, 0x0000,
                 TaxRates({"Ta", "1800", "0", "Sc", "0500", "0", "", "", ""}));
  for (const char* szTax : {"tA", "SC", "FS", "I", "NN", "TZ"}) Sell("1", 3, "UN", "1", szTax);
  std::vector<std::string> taxes;
  for (const std::string& sCall : m_ticketJournal.Calls()) {
    // The tail ", A, 3, 2)" is ten characters, so the search back from there finds the comma after
    // the tax text, and the next search the one before it. This holds while the last three
    // arguments are one character each.
    const size_t nEnd = sCall.rfind(", ", sCall.size() - 10);
    const size_t nStart = sCall.rfind(", ", nEnd - 1) + 2;
    taxes.push_back(sCall.substr(nStart, nEnd - nStart));
  }
  // A T or S code gives two digits, its first letter and a four-digit rate: A is 1, so 01T1800; C
  // is 3 and the S adds 20, so 23S0500. Codes match the table in either letter case, and TZ, which
  // has no row, gets the rate 0000. The other codes are followed by 1 and a space, with NN cut to
  // N.
  EXPECT_EQ(taxes, (std::vector<std::string>{"01T1800", "23S0500", "FS1 ", "I1 ", "N1 ",
                                              "26T0000"}));
}

TEST(JournalTaxText, ASecondCharacterThatIsNoLetterKeepsTheSevenCharacters) {
  // With no second letter the number is 00, and with no row the rate is 0000, so the length does
  // not change. The row in the last call is a code, four digits of rate and 17 of total, and Tb
  // finds it as TB.
  EXPECT_EQ(JournalTaxText("T1", ""), "00T0000");
  EXPECT_EQ(JournalTaxText("S", ""), "00S0000");
  EXPECT_EQ(JournalTaxText("Tb", "TB1200" + std::string(17, '0')), "02T1200");
}

}  // namespace
}  // namespace norvane::test
