/*
 * Words the warning boxes that windows share. The two results differ in sense: checkEncodable
 * returns true when the text can be used, reportCommon when the problem's kind was dealt with here
 * and the caller need not word it.
 */
#include "widgets/Services.h"

#include "base/DiskName.h"
#include "stringlib/Cp1251.h"

bool Services::checkEncodable(const QString &text)
{
    if (cp1251::canEncode(text))
        return true;
    prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), diskname::notEncodableMessage(text));
    return false;
}

bool Services::reportCommon(const CatalogueSession::Problem &problem)
{
    const QString kelvaro = QStringLiteral("Kelvaro");
    switch (problem.kind) {
    case CatalogueSession::Problem::Kind::NotEncodable:
        prompts.message(PromptIcon::Warning, kelvaro, diskname::notEncodableMessage(problem.text));
        return true;
    case CatalogueSession::Problem::Kind::TooLong:
        prompts.message(PromptIcon::Warning, kelvaro, diskname::tooLongMessage(problem.text));
        return true;
    case CatalogueSession::Problem::Kind::WriteFailed:
        // The result is dropped on purpose: the kind counts as handled whatever reportWrite
        // returns.
        reportWrite(problem.status);
        return true;
    default:
        return false;
    }
}
