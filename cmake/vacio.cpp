// Libraries made only of resources or not yet holding code still need one translation unit.
