// The window on a shared TM: opened by its address, queried as a TM file,
// and saying who added and last changed the selected hit.

#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "app/shared_tm_dlg.h"

#include "res/resource_ids.h"
#include "shared_tm/shared_tm.h"
#include "tests/app/gui/tm_window_fixture.h"
#include "tests/shared_tm/pg_cluster.h"

namespace {

// Fixture that adds a database cluster to the TM window fixture; each test reaches it through
// cluster_.
class SharedTmWindowTest : public TmWindowTest {
 protected:
  // The base SetUp runs first. A missing server skips the test; any other failure fails it, so no
  // test body runs with a null cluster_.
  void SetUp() override {
    TmWindowTest::SetUp();
    std::string why;
    cluster_ = PgCluster::Get(&why);
    if (!cluster_ && why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
    ASSERT_NE(cluster_, nullptr) << why;
  }

  PgCluster* cluster_ = nullptr;
};

TEST_F(SharedTmWindowTest, TheSelectedHitSaysWhoAddedAndChangedIt) {
  TmOpenOptions options;
  // With these options each run creates the TM, or replaces one left by an earlier run, so the
  // test starts from an empty TM with the forNew locales and encoding.
  options.writable = options.createIfMissing = options.replaceExisting = true;
  options.forNew = TmInfo{"EN-US", "FR-FR", "UTF-8"};
  {
    // The tm object is destroyed at the end of this block, before Start opens the window on the
    // same address.
    SharedTm tm;
    ASSERT_EQ(tm.Open(cluster_->Address("window"), options), OpenResult::kOpened);
    TmEntry entry;
    entry.source = "Open the file";
    entry.target = "Ouvrir le fichier";
    // The history's times are stored as given; the status bar shows "2024-02-29T10:15:00Z" as
    // "2024-02-29 10:15 UTC".
    ASSERT_EQ(tm.AddWithHistory(entry, EntryHistory{"2024-02-29T10:15:00Z", "Józef",
                                                    "2025-01-01T00:00:00Z", "ana"}),
              AddOutcome::kAdded);
    // The commit comes before the window opens the TM, so its query can find the entry.
    ASSERT_TRUE(tm.Commit());
  }
  Start(cluster_->Address("window"));
  EXPECT_EQ("Tarvenna - " + cluster_->Address("window"), Frame()->GetTitle());
  RunQuery("Open the file");
  EXPECT_EQ(std::vector<wxString>{"100%\tOpen the file"}, Lines());
  EXPECT_EQ("Ouvrir le fichier", Edit(IDC_TARGET)->GetValue());
  EXPECT_EQ(wxString::FromUTF8("Added 2024-02-29 10:15 UTC by Józef; last changed "
                               "2025-01-01 00:00 UTC by ana."),
            Frame()->GetStatusBar()->GetStatusText(0));
}

// The connection is asked for in its parts; the address they make is shown
// as they are typed, opened on OK, and the next time the dialog starts
// from it.
TEST_F(SharedTmWindowTest, TheConnectionDialogOpensATmFromItsParts) {
  TmOpenOptions options;
  options.writable = options.createIfMissing = options.replaceExisting = true;
  options.forNew = TmInfo{"EN-US", "DE-DE", "UTF-8"};
  const std::string address = cluster_->Address("team tm");
  {
    SharedTm tm;
    ASSERT_EQ(tm.Open(address, options), OpenResult::kOpened);
    ASSERT_TRUE(tm.Commit());
  }
  // host is the index just past the 5 characters of "host="; the socket runs from there to the
  // next '&'.
  const size_t host = address.find("host=") + 5;
  const std::string socket = address.substr(host, address.find('&', host) - host);
  wxString encoded = socket;
  // Slashes are percent-encoded in the address: "/tmp/s" becomes "%2Ftmp%2Fs", and the space in
  // "team tm" becomes "%20".
  encoded.Replace("/", "%2F");
  const wxString expected =
      "postgresql://tarvenna@/tarvenna?host=" + encoded + "&tm=team%20tm";
  auto field = [](wxDialog* dialog, int id) {
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
  };
  Start();
  wxTEST_DIALOG(ChooseCommand(ID_FILE_OPEN_SHARED),
                ExpectDialog<CSharedTmDlg>([&](CSharedTmDlg* dialog) {
                  field(dialog, IDC_SHARED_SERVER)->ChangeValue(socket);
                  field(dialog, IDC_SHARED_DATABASE)->ChangeValue("tarvenna");
                  field(dialog, IDC_SHARED_USER)->ChangeValue("tarvenna");
                  // Only this field uses SetValue, which sends the text event that ChangeValue
                  // does not, so the address is checked once all the parts are in.
                  field(dialog, IDC_SHARED_TM_NAME)->SetValue("team tm");
                  EXPECT_EQ(expected,
                            field(dialog, IDC_SHARED_ADDRESS)->GetValue());
                  // The dialog's own validation decides between OK and Cancel.
                  return dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
                }));
  EXPECT_EQ("Tarvenna - " + expected, Frame()->GetTitle());

  // Opening the dialog a second time shows it starting from the last address; Cancel leaves that
  // TM open.
  wxTEST_DIALOG(ChooseCommand(ID_FILE_OPEN_SHARED),
                ExpectDialog<CSharedTmDlg>([&](CSharedTmDlg* dialog) {
                  EXPECT_EQ(socket, field(dialog, IDC_SHARED_SERVER)->GetValue());
                  EXPECT_EQ("team tm", field(dialog, IDC_SHARED_TM_NAME)->GetValue());
                  EXPECT_EQ(expected, field(dialog, IDC_SHARED_ADDRESS)->GetValue());
                  return wxID_CANCEL;
                }));
}

}  // namespace
