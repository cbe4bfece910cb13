#pragma once
// A pilot inside the casino with a real GL device: pages draw the casino screen at 1280 x 720
// from a table a test shapes, and stack the frames into one picture under build/tests/.
#include <string>
#include <vector>

#include "frontend/casino/casino_screen.h"
#include "tests/casino/casino_fixture.h"
#include "tests/support/screen_page.h"

#ifndef CASINO_PAGE_DIR
#error "the casino page tests define CASINO_PAGE_DIR"
#endif

namespace halcyra::testing {

inline constexpr int kCasinoPageWidth = 1280;
inline constexpr int kCasinoPageHeight = 720;

class CasinoPageTest : public ScreenPageTest<kCasinoPageWidth, kCasinoPageHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.inCasino = 1;
    }
    // One casino frame as the composer draws it, from `table` (null: no table held).
    void drawCasino(const CasinoTableView* table) {
        this->clear(0.0f, 0.0f, 0.0f);
        drawCasinoScreen(&client_, false, table);
        flushAllLayers(&client_);
    }
    void captureCasino(const CasinoTableView* table, std::vector<uint8_t>& page) {
        drawCasino(table);
        appendFrame(page);
    }
    // build/tests/<name>.png
    static std::string casinoPagePath(const char* name) {
        return std::string(CASINO_PAGE_DIR) + "/" + name + ".png";
    }
};

}  // namespace halcyra::testing
