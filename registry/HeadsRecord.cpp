/*
 * Turns a tank's head details into compact JSON text and back. Writing leaves out what equals the
 * defaults, down to an empty text when nothing remains, and reading accepts such gaps. The member
 * names must match in both directions, as stored texts depend on them.
 */
#include "registry/HeadsRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace registry {
namespace {

// The two radii go in as a pair: if only one differs from its default, both are written.
QJsonObject HeadsJson(const ShapeDetails& heads) {
    const ShapeDetails none;
    QJsonObject object;
    if (heads.crownFraction != none.crownFraction ||
        heads.knuckleFraction != none.knuckleFraction) {
        object.insert("crown", heads.crownFraction);
        object.insert("knuckle", heads.knuckleFraction);
    }
    const auto end = [&](const char* name, const char* heightName, HeadChoice choice,
                         double height) {
        // A flat head of zero height is left out altogether. A flat head with a height of 0.3 is
        // written with both its word and its height, while another head of zero height gets the
        // word alone.
        if (choice == HeadChoice::Flat && height == 0)
            return;
        object.insert(name, QString::fromUtf8(headchoice::Word(choice)));
        if (height != 0)
            object.insert(heightName, height);
    };
    end("bottom", "bottom_height", heads.bottom, heads.bottomHeight);
    end("top", "top_height", heads.top, heads.topHeight);
    return object;
}

// A missing number reads as 0, whereas a missing head word leaves the default choice.
std::optional<ShapeDetails> HeadsOfJson(const QJsonObject& object) {
    ShapeDetails heads;
    heads.crownFraction = object.value("crown").toDouble();
    heads.knuckleFraction = object.value("knuckle").toDouble();
    heads.bottomHeight = object.value("bottom_height").toDouble();
    heads.topHeight = object.value("top_height").toDouble();
    // The pairs point into heads, so the loop fills in its two choices directly.
    for (const auto& [name, choice] :
         {std::pair{"bottom", &heads.bottom}, std::pair{"top", &heads.top}}) {
        if (!object.contains(name))
            continue;
        const auto chosen = headchoice::FromWord(object.value(name).toString().toStdString());
        if (!chosen)
            return std::nullopt;
        *choice = *chosen;
    }
    return heads;
}

} // namespace

std::string HeadsText(const ShapeDetails& heads) {
    const QJsonObject object = HeadsJson(heads);
    return object.isEmpty() ? std::string()
                            : QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<ShapeDetails> HeadsOfText(std::string_view text) {
    if (text.empty())
        return ShapeDetails{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())));
    // Text that cannot be parsed gives a null document, which fails this test just as a JSON array
    // does.
    if (!document.isObject())
        return std::nullopt;
    return HeadsOfJson(document.object());
}

} // namespace registry
