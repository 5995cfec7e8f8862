// The forms headers plus the test frameworks, compiled once for all test programs.
#pragma once
#include "formas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
