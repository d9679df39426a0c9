// The browser has no fontconfig. The font service asks it for a family's file, face and
// characters; in the browser build these few calls are answered by our own small table of the
// fonts packaged with the page (src/web/WebFontTable.cpp), under the names the service calls.
// Only what the service uses is here, with the same meaning: a match is always the best font
// there is, and its family list tells whether it is the one asked for.
#pragma once

typedef unsigned char FcChar8;
typedef unsigned int FcChar32;
typedef int FcBool;
typedef struct _FcPattern FcPattern;
typedef struct _FcCharSet FcCharSet;
typedef struct _FcConfig FcConfig;

typedef enum _FcResult { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId, FcResultOutOfMemory } FcResult;
typedef enum _FcMatchKind { FcMatchPattern, FcMatchFont, FcMatchScan } FcMatchKind;

#define FC_FAMILY "family"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_CHARSET "charset"

#ifdef __cplusplus
extern "C" {
#endif

// Reads the packaged fonts (once); false when none can be read.
FcBool FcInit(void);

FcPattern* FcPatternCreate(void);
void FcPatternDestroy(FcPattern* pattern);
// Only FC_FAMILY is taken; the first family added is the one matched.
FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value);
FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value);
FcResult FcPatternGetInteger(const FcPattern* pattern, const char* object, int n, int* value);
// The character set stays the pattern's; copy it to keep it.
FcResult FcPatternGetCharSet(const FcPattern* pattern, const char* object, int n, FcCharSet** value);

// Nothing to substitute: the table has no aliases.
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern* pattern);
// The packaged face of the family asked for, else the first packaged face; null when there is
// no font at all. The caller destroys it.
FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result);

FcCharSet* FcCharSetCopy(FcCharSet* charset);
void FcCharSetDestroy(FcCharSet* charset);
FcBool FcCharSetHasChar(const FcCharSet* charset, FcChar32 codePoint);

#ifdef __cplusplus
}
#endif
