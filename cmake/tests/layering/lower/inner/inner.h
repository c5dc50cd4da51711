#pragma once
int Inner();
