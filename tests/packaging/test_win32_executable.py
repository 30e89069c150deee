"""The 32-bit Windows program as built: a PE32 console executable for Intel
80386 that needs no DLL beyond the system's, keeps Windows' address
randomisation and no-execute data, and carries its version and an
application manifest."""

import pytest

from windows_pe import problems


@pytest.mark.windows
def test_windows_executable(program, version):
    errors = problems(program, version)
    assert not errors, "\n".join(errors)
