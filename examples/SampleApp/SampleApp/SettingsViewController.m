#import "SettingsViewController.h"

@implementation SettingsViewController

- (void)viewDidLoad
{
    [super viewDidLoad];
    self.title = NSLocalizedString(@"settings.title", @"");
    [self.resetButton setTitle:NSLocalizedString(@"settings.reset", @"Resets every setting") forState:UIControlStateNormal];
    self.footer.text = NSLocalizedString(@"settings.footer", @"Shown below the settings");
}

@end
