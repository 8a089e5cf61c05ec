// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered keys of the language table (resources/lang.ini), named after
// their texts. A translated control carries its key as a number (its tag); code
// that looks a text up by string passes KeyText(key), the decimal number the
// table writes. Keys that are words ("txtUndoChange", "calJan") are used as
// strings and have no name here.
#include <string>

namespace mq {

// Every named key once: X(name, number). The numbers are fixed by the language
// table and never change; a new text takes a free number in every section.
#define MQ_TEXT_KEYS(X)              \
    X(MenuFile, 1)                   \
    X(New, 2)                        \
    X(Open, 3)                       \
    X(Save, 4)                       \
    X(SaveAs, 5)                     \
    X(Properties, 6)                 \
    X(AdvancedSettings, 7)           \
    X(Exit, 8)                       \
    X(Edit, 9)                       \
    X(MenuExport, 12)                \
    X(HtmlExport, 13)                \
    X(Settings, 16)                  \
    X(ManageTemplates, 17)           \
    X(ManageFormMailerLinks, 19)     \
    X(Help, 22)                      \
    X(About, 24)                     \
    X(Preview, 26)                   \
    X(PageFields, 27)                \
    X(PageTexts, 28)                 \
    X(PageCss, 29)                   \
    X(PageMailText, 31)              \
    X(PageHtmlCode, 32)              \
    X(Delete, 35)                    \
    X(Templates, 36)                 \
    X(Insert, 37)                    \
    X(KindSingleLine, 39)            \
    X(KindPassword, 40)              \
    X(KindMultiLine, 41)             \
    X(KindDropDown, 42)              \
    X(KindCheckBox, 43)              \
    X(KindTextBlock, 44)             \
    X(KindRadio, 45)                 \
    X(KindFileUpload, 46)            \
    X(KindCheckBoxList, 47)          \
    X(KindCalendar, 48)              \
    X(FieldAsTemplate, 49)           \
    X(Name, 51)                      \
    X(Label, 52)                     \
    X(Type, 53)                      \
    X(Required, 54)                  \
    X(ErrorMessage, 56)              \
    X(MailSettings, 58)              \
    X(HtmlPageSettings, 59)          \
    X(FormMailerSettings, 60)        \
    X(Recipient1, 61)                \
    X(Recipient2, 62)                \
    X(Recipient3, 63)                \
    X(MailSubject, 64)               \
    X(MailFormat, 65)                \
    X(MailFormatHint, 67)            \
    X(PageTitle, 68)                 \
    X(ThankYouPage, 69)              \
    X(TableWidth, 70)                \
    X(TableAlignment, 71)            \
    X(LinkTarget, 72)                \
    X(TableWidthHint, 73)            \
    X(FormMailerPath, 74)            \
    X(ScrambleAddresses, 75)         \
    X(CopyToSender, 76)              \
    X(AdvancedSettingsButton, 77)    \
    X(FormHeading, 80)               \
    X(IntroductionText, 85)          \
    X(ClosingText, 86)               \
    X(ButtonCaptions, 101)           \
    X(SendCaption, 102)              \
    X(ResetCaption, 103)             \
    X(PrintCaption, 104)             \
    X(SpamProtection, 128)           \
    X(EnableCaptcha, 129)            \
    X(LabelColon, 130)               \
    X(Placeholders, 133)             \
    X(Close, 138)                    \
    X(DeleteTemplate, 139)           \
    X(AdvancedFormSettings, 140)     \
    X(FormSettings, 141)             \
    X(CopyFilledFields, 142)         \
    X(IpInformation, 143)            \
    X(HideEmptyFields, 144)          \
    X(FormEncoding, 145)             \
    X(StandardTemplate, 146)         \
    X(ErrorPages, 147)               \
    X(IpBlockPage, 148)              \
    X(FileUploadPage, 149)           \
    X(CaptchaPage, 150)              \
    X(ErrorPagesHint, 151)           \
    X(CaptchaMessage, 154)           \
    X(Ok, 155)                       \
    X(Cancel, 156)                   \
    X(EditFormMailerLink, 157)       \
    X(Link, 158)                     \
    X(FormMailerLinks, 159)          \
    X(Leave, 160)                    \
    X(FormMailerLink, 162)           \
    X(Url, 190)                      \
    X(FormProperties, 224)           \
    X(Author, 225)                   \
    X(Company, 226)                  \
    X(Comment, 227)                  \
    X(Validation, 232)               \
    X(RequiredField, 233)            \
    X(ErrorMessageHint, 234)         \
    X(StoreInCookie, 247)            \
    X(StoreInCookieHint, 248)        \
    X(CheckFor, 267)                 \
    X(ProgramSettings, 269)          \
    X(Language, 270)                 \
    X(RecentFileCount, 271)          \
    X(MailTextHint, 273)             \
    X(TableAlignmentList, 275)       \
    X(ChooseFormType, 279)           \
    X(StandardForm, 280)             \
    X(BootstrapForm, 281)            \
    X(StandardFormDescription, 282)  \
    X(BootstrapFormDescription, 283) \
    X(Error, 289)                    \
    X(InternalInformation, 291)      \
    X(CopyErrorMessage, 293)         \
    X(BootstrapTemplate, 295)        \
    X(RestoreDefault, 296)           \
    X(TemplateHint, 297)             \
    X(FieldSize, 299)                \
    X(HeadingFont, 400)              \
    X(Size, 401)                     \
    X(FormFont, 402)                 \
    X(BackgroundImage, 403)          \
    X(Colours, 404)                  \
    X(Background, 405)               \
    X(HeadingColour, 406)            \
    X(TextColour, 407)               \
    X(TableBackground, 408)          \
    X(ButtonSettings, 409)           \
    X(StandardDesignQuestion, 410)   \
    X(BackgroundColon, 411)          \
    X(ColourColon, 412)              \
    X(BorderColon, 413)              \
    X(BorderWidthColon, 414)         \
    X(FormFieldSettings, 415)        \
    X(FontSettings, 416)             \
    X(FontColon, 417)                \
    X(SizeColon, 418)                \
    X(FontColourColon, 419)          \
    X(PageFontDesign, 430)           \
    X(PageButtons, 431)              \
    X(ColumnWidthRatio, 432)         \
    X(LeftColumn, 433)               \
    X(RightColumn, 434)              \
    X(GridColumnsNote, 435)          \
    X(FormFieldsSettings, 437)       \
    X(SendButton, 438)               \
    X(ResetButton, 439)              \
    X(PrintButton, 440)              \
    X(StandardDesign, 441)           \
    X(ButtonTextColour, 442)         \
    X(ButtonBackground, 443)         \
    X(ButtonHoverTextColour, 444)    \
    X(ButtonHoverBackground, 445)    \
    X(SingleLineTitle, 500)          \
    X(PasswordTitle, 501)            \
    X(CalendarTitle, 502)            \
    X(TabSettings, 503)              \
    X(TabAdvanced, 504)              \
    X(TabDesign, 505)                \
    X(FieldSettings, 506)            \
    X(TextAfterColon, 507)           \
    X(DefaultValue, 508)             \
    X(MaxLength, 509)                \
    X(ClearDefaultOnEdit, 510)       \
    X(ErrorMessageColon, 511)        \
    X(MinLengthColon, 512)           \
    X(Height, 513)                   \
    X(Width, 514)                    \
    X(CharacterCountColon, 515)      \
    X(CharacterCountNote, 516)       \
    X(ShowCharactersLeft, 517)       \
    X(CharacterLimit, 518)           \
    X(NameColon, 519)                \
    X(DefaultValueColon, 520)        \
    X(StartYear, 521)                \
    X(EndYear, 522)                  \
    X(Font, 523)                     \
    X(HeadingTextColour, 524)        \
    X(HeadingBackground, 525)        \
    X(CalendarTextColour, 526)       \
    X(DayBackground, 527)            \
    X(CalendarBackground, 528)       \
    X(BorderWidth, 529)              \
    X(DropDownTitle, 530)            \
    X(ChoiceTabSettings, 531)        \
    X(ChoiceTabAdvanced, 532)        \
    X(ChoiceFieldSettings, 533)      \
    X(ChoiceName, 534)               \
    X(ChoiceLabel, 535)              \
    X(ChoiceSize, 536)               \
    X(ChoiceSizeNote, 537)           \
    X(ChoiceValues, 538)             \
    X(ChoiceSeparatorNote, 539)      \
    X(ChoiceTextAfterColon, 540)     \
    X(RadioTitle, 541)               \
    X(ChoiceTextAfter, 542)          \
    X(RadioInOneRow, 543)            \
    X(CheckBoxTitle, 544)            \
    X(ChoiceDefaultValue, 545)       \
    X(CheckBoxListTitle, 546)        \
    X(AtLeastOneChecked, 547)        \
    X(ChoiceErrorMessage, 548)       \
    X(CheckBoxListMessageHint, 549)  \
    X(ChoiceFields, 550)             \
    X(ChoiceNew, 551)                \
    X(ChoiceEdit, 552)               \
    X(ChoiceDelete, 553)             \
    X(ChoiceMandatory, 554)          \
    X(ChoiceCookie, 555)             \
    X(TextBlockTitle, 570)           \
    X(TextBlockSettings, 571)        \
    X(FileUploadTitle, 572)          \
    X(UploadFieldSettings, 573)      \
    X(UploadName, 574)               \
    X(UploadLabel, 575)              \
    X(UploadSize, 576)               \
    X(UploadTextAfter, 577)          \
    X(MoveUp, 650)                   \
    X(MoveDown, 651)                 \
    X(TestLink, 652)                 \
    X(CopyHtmlSource, 653)           \
    X(AboutDescription, 654)         \
    X(Version, 655)                  \
    X(FormType, 656)                 \
    X(WriteFormMailer, 657)          \
    X(ChooseFormMailerFolder, 658)   \
    X(Duplicate, 659)                \
    X(Find, 660)                     \
    X(NotFound, 661)                 \
    X(Choices, 662)                  \
    X(ChoiceValueColumn, 663)        \
    X(ChoiceMoveUp, 664)             \
    X(ChoiceMoveDown, 665)           \
    X(ChoiceBadCharacters, 666)      \
    X(EditValues, 667)               \
    X(TechnicalDetails, 700)         \
    X(Licence, 701)                  \
    X(ScramblingKey, 702)            \
    X(ScramblingKeyHint, 703)        \
    X(MaxPageSize, 704)              \
    X(AccessiblePage, 801)           \
    X(LocalLibraries, 802)           \
    X(AccessiblePageHint, 803)       \
    X(LocalLibrariesHint, 804)       \
    X(HeadingFontSize, 810)          \
    X(FormFontSize, 811)             \
    X(Unit, 812)                     \
    X(Publish, 850)                  \
    X(PublishTarget, 851)            \
    X(PublishTargetTitle, 852)       \
    X(PublishProtocol, 853)          \
    X(PublishServer, 854)            \
    X(PublishPort, 855)              \
    X(PublishUser, 856)              \
    X(PublishLogin, 857)             \
    X(PublishKeyFile, 858)           \
    X(PublishBrowse, 859)            \
    X(PublishPageFolder, 860)        \
    X(PublishFormMailerFolder, 861)  \
    X(PublishPageUrl, 862)           \
    X(PublishFormMailerUrl, 863)     \
    X(PublishAllowPlainFtp, 864)     \
    X(PublishPassword, 865)          \
    X(PublishRememberPassword, 866)  \
    X(PublishChecks, 867)            \
    X(PublishConfigTitle, 868)       \
    X(PublishConfigUpdateEdited, 869) \
    X(PublishClose, 870)             \
    X(PurposeColon, 900)             \
    X(PurposeHint, 901)

// The enum is generated from MQ_TEXT_KEYS: each X(name, number) becomes one enumerator with that
// number. kTextKeys below expands the same list, so the enum and the array cannot drift apart. The
// numbers have gaps (Edit is 9, MenuExport is 12), so code must not treat keys as consecutive or
// use a key as an array index. The enum also accepts two names with one number, so the list itself
// must keep its numbers distinct.
enum class TextKey : int {
    // None is not in MQ_TEXT_KEYS, so kTextKeys leaves it out. KeyNumber(TextKey::None) is 0 and
    // KeyText(TextKey::None) is "0".
    None = 0,  // no text: the control keeps its caption
// This macro exists only for this one expansion and is undefined right after it, so the same name
// is free to reuse. The trailing comma it leaves after the last enumerator is allowed in C++.
#define MQ_TEXT_KEY_VALUE(name, number) name = number,
    // X(FormMailerPath, 74) expands to FormMailerPath = 74, and KeyText(TextKey::FormMailerPath)
    // then yields "74". MQ_TEXT_KEYS is undefined after kTextKeys, so files that include this
    // header cannot expand the list again. Any further use of the list has to be written inside
    // this header, before that #undef.
    MQ_TEXT_KEYS(MQ_TEXT_KEY_VALUE)
#undef MQ_TEXT_KEY_VALUE
};

// Every named key, None left out, in the order above.
inline constexpr TextKey kTextKeys[] = {
#define MQ_TEXT_KEY_ENTRY(name, number) TextKey::name,
    MQ_TEXT_KEYS(MQ_TEXT_KEY_ENTRY)
#undef MQ_TEXT_KEY_ENTRY
};

#undef MQ_TEXT_KEYS

// The number a control's tag holds.
constexpr int KeyNumber(TextKey key) { return static_cast<int>(key); }

// The key as the language table writes it ("74"), for lookups by string.
inline std::string KeyText(TextKey key) { return std::to_string(KeyNumber(key)); }

}  // namespace mq
