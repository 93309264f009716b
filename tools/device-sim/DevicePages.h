#pragma once
// The simulated machine's own web pages: one page whose address fragment (#/splash,
// #/menu, #/leveladjust, #/diagnosis, #/unload/ID, #/closingcash, #/login) picks the view.
namespace sim {
extern const char* const kDevicePage;
// For tests of a browser that must stay on the device: a page that tries, once loaded, to
// leave for the address in its query value `to` by the way in `way`: href (a script sets
// location.href), link (a clicked link), form (a form posted), open (window.open), meta (a
// meta refresh), iframe (a frame), fetch (a script's request), redirect (a script goes to this
// server's /Tavorix3Web/redirect?to=..., which answers 302 to that address), again (href
// 30 times, 20 ms apart; then the page says "again 30").
extern const char* const kExitsPage;
}  // namespace sim
