// The program's own page, which the Help menu's first item shows in the
// user's browser: what Tarvenna TM is and does. It travels inside the
// program, so that the page exists wherever the program does.

#ifndef TARVENNA_RES_ABOUT_PAGE_H_
#define TARVENNA_RES_ABOUT_PAGE_H_

// The whole page: an HTML document in UTF-8.
const char* AboutPageHtml();

#endif  // TARVENNA_RES_ABOUT_PAGE_H_
