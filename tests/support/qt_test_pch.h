// The headers of the view tests, precompiled once per test program.
#pragma once

#include "qt_pch.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
