// Statement parameter finder: spans must be sound and rewriting must keep the rest intact.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdint>
#include <cstdlib>

#include "db/sql_params.h"

using namespace norva::db;

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes that are not valid UTF-8 still decode to some text, so every input reaches the finder.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParsedSql parsed = parseSql(text);
    check(parsed.text == text);
    check(parsed.spans.size() == parsed.spanName.size());

    // Spans must come in order without overlap: each starts at or after the previous end, is at
    // least a colon plus one name character, and ends inside the text.
    int previousEnd = 0;
    QString unchanged;  // the text outside the spans
    for (size_t k = 0; k < parsed.spans.size(); ++k) {
        const auto [start, length] = parsed.spans[k];
        check(start >= previousEnd && length >= 2 && start + length <= text.size());
        check(text.at(start) == QLatin1Char(':'));
        const int name = parsed.spanName[k];
        check(name >= 0 && name < parsed.names.size());
        // The span text after the colon, lower-cased, equals its name, so ":Id" and ":id" share
        // one lower-case entry.
        check(text.mid(start + 1, length - 1).toLower() == parsed.names.at(name));
        unchanged += text.mid(previousEnd, start - previousEnd);
        previousEnd = start + length;
    }
    unchanged += text.mid(previousEnd);
    // Every name is non-empty and unique: indexOf finds each at its own position.
    for (qsizetype i = 0; i < parsed.names.size(); ++i) {
        check(!parsed.names.at(i).isEmpty() && parsed.names.indexOf(parsed.names.at(i)) == i);
    }

    // An empty placeholder leaves exactly the text between the parameters.
    check(parsed.rewrite([](int) { return QString(); }) == unchanged);
    // Each placeholder here is at least two characters, so the result cannot be shorter than the
    // text kept between the parameters.
    const QString numbered =
        parsed.rewrite([](int index) { return QStringLiteral("?%1").arg(index); });
    check(numbered.size() >= unchanged.size());
    return 0;
}
