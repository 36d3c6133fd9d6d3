#pragma once
// Chief header of the panel object library.
