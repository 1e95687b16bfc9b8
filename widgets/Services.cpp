#include "Services.h"

#include "Cp1251.h"
#include "DiskName.h"

bool Services::checkEncodable(const QString &text)
{
    if (cp1251::canEncode(text))
        return true;
    prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), diskname::notEncodableMessage(text));
    return false;
}
