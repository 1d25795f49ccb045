#pragma once

// The grade protocol of one class from 2007-2008 (report 73): a cover, the grade pages with the
// autumn and spring grade of every grade field, order, conduct and absence, and the remark and
// teacher attachments.

// Registers the form by class name; called once at program start.
void RegistrerKarakterprotokoll();
