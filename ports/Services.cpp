/*
 * Tests a text against Windows-1251 and, when it does not fit, warns the user and returns false.
 */
#include "Services.h"

#include "Cp1251.h"

bool Services::checkEncodable(const QString &text)
{
    const qsizetype at = cp1251::firstUnencodable(text);
    if (at < 0)
        return true;
    // A high surrogate takes its second half along, so the whole character is shown.
    prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                    QStringLiteral("Текст «%1» содержит знак «%2», который нельзя сохранить "
                                   "в файлах каталога (кодировка Windows-1251).")
                        .arg(text, text.mid(at, text.at(at).isHighSurrogate() ? 2 : 1)));
    return false;
}
