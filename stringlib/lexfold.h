/* liblexfold: case folding and matching of code page 1251 short strings.
 * A short string is a length byte followed by at most 255 characters,
 * held in a buffer of 256 bytes that the caller allocates. */
#ifndef LEXFOLD_H
#define LEXFOLD_H

#ifdef __cplusplus
extern "C" {
#endif

#define LEXFOLD_EXPORT __attribute__((visibility("default")))

/* Fills result with the version text, digits, a full stop, digits. */
LEXFOLD_EXPORT void GetVer(unsigned char *result);

/* Fills result with source in upper case (Latin and Cyrillic letters), same length.
 * result and source may be the same buffer. */
LEXFOLD_EXPORT void UpCaseStr(unsigned char *result, const unsigned char *source);

/* Non-zero when b contains a (an empty a is contained in every b). */
LEXFOLD_EXPORT int CompareStr(const unsigned char *a, const unsigned char *b);

#ifdef __cplusplus
}
#endif

#endif
