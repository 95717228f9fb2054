/*
 * Validates the typed login input and maps each result to its message in the current script.
 */
#include "core/config/account_check.h"

#include "core/text/text_mode.h"

namespace qdx {

AccountCheck checkAccount(const QString& account, const QString& password)
{
    // Length is counted in UTF-16 units and exactly 20 still passes; the password is checked only
    // for length, so any character passes there.
    if (account.size() > kMaxAccountLength || password.size() > kMaxAccountLength)
        return AccountCheck::TooLong;
    for (const QChar ch : account) {
        const char16_t c = ch.unicode();
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                             || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!allowed)
            return AccountCheck::BadCharacter;
    }
    // An empty account has no character to refuse and passes.
    return AccountCheck::Ok;
}

QString accountCheckMessage(AccountCheck check)
{
    switch (check) {
    case AccountCheck::Ok:
        return {};
    case AccountCheck::TooLong:
        return textFor("*** 帳號名稱或密碼必須少於20個字 ***", "*** 帐号名称或密码必须少于20个字 ***");
    case AccountCheck::BadCharacter:
        return textFor("*** 帳號名稱必須是介於 a~z , A~Z , 0~9 ,或 '_' '-' 等字符,請重新輸入 ***",
                       "*** 帐号名称必须是介于 a~z , A~Z , 0~9 ,或 '_' '-' 等字符,请重新输入 ***");
    }
    return {};
}

} // namespace qdx
