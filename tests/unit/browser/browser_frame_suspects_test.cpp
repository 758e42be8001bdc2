// Which frame the WebKit engine blames when the page's web process ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/engine/webkit/module/frame_suspects.h"

using browser::webkit::FrameSuspects;

namespace {
const std::string kTop = "http://127.0.0.1:8765/wdlogin";
}

// Blame is expected to return the frames still pending in the order they set out, to empty that
// list, and to leave their addresses refused; Refused is therefore checked after Blame.
TEST(FrameSuspectsTest, OnlyFramesOnTheirWayAreBlamedAndThenRefused) {
  FrameSuspects suspects;
  suspects.Navigating(kTop);
  suspects.TopPageStarted(kTop);  // the top page's own navigation
  suspects.TopPageCommitted();
  suspects.Navigating("http://127.0.0.1:8765/news");
  suspects.FrameCommitted("http://127.0.0.1:8765/news");  // arrived: no suspect
  suspects.Navigating("data:text/html,x");                 // no server to redirect it
  EXPECT_TRUE(suspects.Blame(kTop).empty()) << "a crash with no frame on its way is a crash";

  suspects.Navigating("http://localhost:8765/hostile/to-file?n=1");
  suspects.Navigating("http://127.0.0.1:8765/ad?n=2");
  EXPECT_EQ(suspects.Blame(kTop), (std::vector<std::string>{"http://localhost:8765/hostile/to-file?n=1",
                                                             "http://127.0.0.1:8765/ad?n=2"}));
  EXPECT_TRUE(suspects.Blame(kTop).empty()) << "blamed once";

  struct Case {
    const char* url;
    bool refused;
  };
  for (Case c : {Case{"http://localhost:8765/hostile/to-file?n=1", true},
                 Case{"http://localhost:8765/anything/else", true},  // another site's frame: its whole site
                 Case{"http://127.0.0.1:8765/ad?n=2", true},
                 Case{"http://127.0.0.1:8765/ad?n=3", false},       // the page's own site: that address only
                 Case{kTop.c_str(), false},
                 Case{"http://localhost:8766/", false}})
    EXPECT_EQ(suspects.Refused(c.url), c.refused) << c.url;
}

// No FrameCommitted comes for the slow frame, so the empty result can only be due to
// TopPageCommitted.
TEST(FrameSuspectsTest, ANewDocumentForgetsTheFramesOfTheOneBefore) {
  FrameSuspects suspects;
  suspects.Navigating("http://localhost:8765/slow-frame");
  suspects.TopPageCommitted();
  EXPECT_TRUE(suspects.Blame(kTop).empty());
  // Numbered addresses keep the kKept + 5 navigations distinct, so the limit is what bounds the
  // list, not duplicates.
  for (std::size_t i = 0; i < FrameSuspects::kKept + 5; ++i)
    suspects.Navigating("http://127.0.0.1:8765/f" + std::to_string(i));
  EXPECT_EQ(suspects.Blame(kTop).size(), FrameSuspects::kKept) << "a page of many frames keeps the latest";
}
