// Preprocessor helpers shared by the readers of the export table: the list walks over a
// family's names and the helpers the table's log lines use.
#pragma once

#define NV_CAT_(a, b) a##b
#define NV_CAT(a, b) NV_CAT_(a, b)
#define NV_APPLY(macro, args) macro args
#define NV_FIRST_(first, ...) first
// The first name of a parenthesised list.
#define NV_FIRST(list) NV_APPLY(NV_FIRST_, list)
#define NV_UNPACK(list) NV_APPLY(NV_UNPACK_, list)
#define NV_UNPACK_(...) __VA_ARGS__

// NV_FOR_EACH(m, fixed, a, b, ...) expands to m(fixed, a) m(fixed, b) ..., for up to 8 items.
#define NV_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, n, ...) n
#define NV_COUNT(...) NV_COUNT_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define NV_EACH_1(m, w, a) m(w, a)
#define NV_EACH_2(m, w, a, ...) m(w, a) NV_EACH_1(m, w, __VA_ARGS__)
#define NV_EACH_3(m, w, a, ...) m(w, a) NV_EACH_2(m, w, __VA_ARGS__)
#define NV_EACH_4(m, w, a, ...) m(w, a) NV_EACH_3(m, w, __VA_ARGS__)
#define NV_EACH_5(m, w, a, ...) m(w, a) NV_EACH_4(m, w, __VA_ARGS__)
#define NV_EACH_6(m, w, a, ...) m(w, a) NV_EACH_5(m, w, __VA_ARGS__)
#define NV_EACH_7(m, w, a, ...) m(w, a) NV_EACH_6(m, w, __VA_ARGS__)
#define NV_EACH_8(m, w, a, ...) m(w, a) NV_EACH_7(m, w, __VA_ARGS__)
#define NV_FOR_EACH_(m, w, ...) NV_CAT(NV_EACH_, NV_COUNT(__VA_ARGS__))(m, w, __VA_ARGS__)
#define NV_FOR_EACH(m, w, ...) NV_FOR_EACH_(m, w, __VA_ARGS__)
// m(fixed, name) for every name of a parenthesised list.
#define NV_FOR_EACH_NAME(m, w, list) NV_FOR_EACH(m, w, NV_UNPACK(list))

// The values of the table's log lines.
#define T(text) ::norvane::LogText(text)
#define T_WITHIN(text, size) ::norvane::LogTextWithin(text, size).c_str()
#define F(flag) ::norvane::LogFlag(flag)
#define FLAG_TEXT(flag) ((flag) ? "T" : "F")
#define BIT(flag) ((flag) ? 1 : 0)
#define LOW_BYTE(value) static_cast<int>(static_cast<unsigned char>(value))
#define PORT(value) static_cast<int>(static_cast<uint16_t>(value))
#define FLAG_AT(pointer) ::norvane::LogFlagAt(pointer)
#define INT_AT(pointer) ::norvane::LogIntAt(pointer)
#define SECRET(text) ::norvane::LogSecret(text).sz
// The arguments of the newer command set as their operations take them.
#define NUMBER(text) ::norvane::ArgumentNumber(text)
#define AMOUNT(text) ::norvane::ArgumentAmount(text)
#define LENGTH(text) ::norvane::ArgumentLength(text)
