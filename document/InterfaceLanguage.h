/*
 * The languages the interface can be shown in; the settings code maps them to stored bytes.
 */
#pragma once

enum class InterfaceLanguage { English, French };
