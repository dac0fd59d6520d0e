/*
 * Supplies the program's About page as one complete HTML document built into the program, styles
 * included, so showing it reads nothing from disk. It names the TM file extension and the
 * command-line subcommands, so those must be kept in step with the program by hand.
 */
#include "res/about_page.h"

const char* AboutPageHtml() {
  // The raw string literal needs no escaping of quotes or line breaks, and it ends only at the
  // first close parenthesis followed by a double quote, so the page must never contain that pair.
  // The pointer refers to a literal with static storage: it stays valid for the whole run and must
  // not be freed.
  return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Tarvenna TM</title>
<style>
  body { font-family: sans-serif; max-width: 42em; margin: 2em auto; padding: 0 1em;
         line-height: 1.5; color: #222; }
  h1 { color: #1c3f94; margin-bottom: 0; }
  .version { color: #666; margin-top: 0; }
  code { background: #f2f2f2; padding: 0 0.2em; }
</style>
</head>
<body>
<h1>Tarvenna TM</h1>
<p class="version">Version 1.00</p>

<p>Tarvenna TM is a translation memory for translators. A translation
memory (TM) keeps every sentence you translated beside its translation, so
that the next time the same or a similar sentence comes up, you find your
earlier work at once instead of translating it again.</p>

<h2>What it does</h2>
<ul>
  <li>Keeps one TM file (<code>.vrx</code>) for each pair of languages, for
      example English (EN-US) to French (FR-FR).</li>
  <li>Takes new entries one by one, or many at a time from a tab-delimited
      text file.</li>
  <li>Answers a query with the stored sentences that resemble it, best
      first, each with a score from 1 to 100 percent; in concordance mode,
      with every entry that holds the words you ask for.</li>
  <li>Exports the whole TM as an OpenTag 1.2 or a TMX document for other
      translation tools.</li>
</ul>

<h2>Your work is safe</h2>
<p>Every change to a TM is saved at once. Should the program or the
computer stop in the middle of a change, the TM opens again with everything
that was saved before: a rollback journal beside the TM keeps its last saved
state until a change is complete. Two programs never write to one TM at the
same time.</p>

<h2>On the command line</h2>
<p>The tool <code>tarvenna-tm</code> does the same work in scripts:
<code>tarvenna-tm new</code>, <code>import</code>, <code>add</code>,
<code>query</code> and the exports. <code>tarvenna-tm --help</code> tells
how.</p>
</body>
</html>
)";
}
