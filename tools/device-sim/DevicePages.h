#pragma once
// The simulated machine's own web pages: one page whose address fragment (#/splash,
// #/menu, #/leveladjust, #/diagnosis, #/unload/ID, #/closingcash, #/login) picks the view.
namespace sim {
extern const char* const kDevicePage;
}
